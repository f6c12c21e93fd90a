# The two commands of the README (make play, make test) do all the set-up.
BUILD   := build
JOBS    ?= $(shell nproc 2>/dev/null || echo 4)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps configure build play test bench fuzz content-preview sound-preview clean

all: build

deps:
	@sh scripts/deps.sh

$(BUILD)/build.ninja: CMakeLists.txt
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null

configure: deps $(BUILD)/build.ninja

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	@if [ -x $(BUILD)/bin/quib ]; then \
		cd $(BUILD)/content && exec ../bin/quib; \
	else \
		echo "The game program is not there yet: everything that exists was built into $(BUILD)/bin."; \
	fi

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@sh scripts/run-bench.sh $(BUILD)

# One contact sheet of every image in the built pack, for review at a glance.
content-preview: build
	@$(BUILD)/bin/contentpreview $(BUILD)/content/zorp.pak $(BUILD)/content-preview.jpg

# Every effect and one pass of every tune in the built pack as WAV files, for listening.
sound-preview: build
	@rm -rf $(BUILD)/sound-preview
	@$(BUILD)/bin/soundpreview $(BUILD)/content/zorp.pak $(BUILD)/sound-preview

# libFuzzer runs (clang), in their own tree build/fuzz; FUZZ_SECONDS bounds each target.
fuzz:
	@sh scripts/fuzz.sh

clean:
	rm -rf $(BUILD)
