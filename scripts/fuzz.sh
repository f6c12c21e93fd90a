#!/bin/sh
# Builds the libFuzzer targets (fuzz/<subsystem>_<name>.cpp) with clang in their own tree
# and runs each for a bounded time, starting from its seed corpus.
#   FUZZ_SECONDS  time per target in seconds (default 60)
#   FUZZ_TARGETS  names to run, e.g. "graphics_bmp graphics_jpeg" (default: all)
#   FUZZ_BUILD    build tree (default build/fuzz)
# New inputs and crash artifacts go under the build tree; the committed corpus is only read.
set -e
cd "$(dirname "$0")/.."

SECONDS_PER_TARGET="${FUZZ_SECONDS:-60}"
BUILD="${FUZZ_BUILD:-build/fuzz}"

sh scripts/deps.sh

missing=""
for p in clang libclang-rt-14-dev; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
if [ -n "$missing" ]; then
    SUDO=""
    if [ "$(id -u)" != "0" ]; then
        if command -v sudo >/dev/null 2>&1; then
            SUDO="sudo"
        else
            echo "fuzz.sh: missing packages:$missing (run as root to install them)" >&2
            exit 1
        fi
    fi
    echo "fuzz.sh: installing$missing"
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -qq
    # shellcheck disable=SC2086
    $SUDO apt-get install -y -qq --no-install-recommends $missing >/dev/null
fi

targets="${FUZZ_TARGETS:-}"
if [ -z "$targets" ]; then
    for src in fuzz/*_*.cpp; do
        [ -e "$src" ] || continue
        targets="$targets $(basename "$src" .cpp)"
    done
fi
if [ -z "$targets" ]; then
    echo "fuzz.sh: no fuzz targets" >&2
    exit 1
fi

# Every library is built with the fuzzer's coverage instrumentation, so the fuzzer sees
# the code under test and not only the target's own few lines.
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DQUIB_FUZZ=ON \
    -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
build_targets=""
for t in $targets; do
    build_targets="$build_targets fuzz_$t"
done
# shellcheck disable=SC2086
cmake --build "$BUILD" --target $build_targets

status=0
for t in $targets; do
    corpus="$BUILD/corpus/$t"
    artifacts="$BUILD/artifacts/$t"
    mkdir -p "$corpus" "$artifacts"
    echo "fuzz.sh: $t for ${SECONDS_PER_TARGET}s"
    # stderr of the code under test is closed (decoders print their warnings there);
    # libFuzzer and the sanitizers keep their own copy of it for their reports.
    if ! "$BUILD/fuzz/fuzz_$t" -max_total_time="$SECONDS_PER_TARGET" -close_fd_mask=2 \
        -artifact_prefix="$artifacts/" "$corpus" "fuzz/corpus/$t"; then
        echo "fuzz.sh: $t found a failure; inputs in $artifacts" >&2
        status=1
    fi
done
exit $status
