#!/bin/sh
# Builds the libFuzzer targets (fuzz/<subsystem>_<name>.cpp) with clang in a tree of their own
# and runs each for a bounded time, starting from its seed corpus.
#   FUZZ_SECONDS  time per target in seconds (default 60)
#   FUZZ_TARGETS  names to run, e.g. "graphics_bmp graphics_jpeg" (default: all)
#   FUZZ_BUILD    build tree (default build-fuzz, apart from the main build's build/)
# New inputs and crash artifacts go under the build tree; the committed corpus is only read.
# libjpeg-turbo is rebuilt there from its Debian source with the fuzzer's instrumentation, so
# the JPEG target sees inside the library; when that source cannot be had, the installed
# library is used and the run says so.
# Exits 0 when every target ran its time and found nothing.
set -e
cd "$(dirname "$0")/.."
ROOT="$(pwd)"

SECONDS_PER_TARGET="${FUZZ_SECONDS:-60}"
BUILD="${FUZZ_BUILD:-build-fuzz}"
case "$BUILD" in
/*) ;;
*) BUILD="$ROOT/$BUILD" ;;
esac

sh scripts/deps.sh

missing=""
for p in clang libclang-rt-14-dev dpkg-dev; do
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
mkdir -p "$BUILD"

# libjpeg-turbo from the Debian source of the installed version, built static with the
# fuzzer's coverage and AddressSanitizer; the source comes through apt with a list of its own
# (the system's apt configuration is not touched). Prints the install prefix, or nothing.
instrumented_jpeg() {
    version="$(dpkg-query -W -f='${source:Version}' libjpeg62-turbo-dev 2>/dev/null)" || return 0
    deps="$BUILD/deps"
    # No ":" of the epoch in the folder name: it would split PKG_CONFIG_PATH.
    prefix="$deps/libjpeg-turbo-$(echo "$version" | tr ':' '_')"
    if [ -f "$prefix/.built" ]; then
        echo "$prefix"
        return 0
    fi
    apt_dir="$deps/apt"
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$deps/src"
    keyring=/usr/share/keyrings/debian-archive-keyring.gpg
    codename="$(. /etc/os-release && echo "$VERSION_CODENAME")"
    {
        echo "deb-src [signed-by=$keyring] http://deb.debian.org/debian $codename main"
        echo "deb-src [signed-by=$keyring] http://deb.debian.org/debian $codename-updates main"
        echo "deb-src [signed-by=$keyring] http://deb.debian.org/debian-security $codename-security main"
    } >"$apt_dir/sources.list"
    apt_options="-o Dir::Etc::SourceList=$apt_dir/sources.list -o Dir::Etc::SourceParts=/nonexistent
        -o Dir::State::Lists=$apt_dir/lists -o Dir::Cache=$apt_dir/cache -o APT::Sandbox::User=root"
    log="$deps/libjpeg-turbo.log"
    # shellcheck disable=SC2086
    apt-get $apt_options -qq update >"$log" 2>&1 || return 0
    rm -rf "$deps/src"/*
    # shellcheck disable=SC2086
    (cd "$deps/src" && apt-get $apt_options -qq source "libjpeg-turbo=$version") >>"$log" 2>&1 || return 0
    source_dir="$(find "$deps/src" -mindepth 1 -maxdepth 1 -type d -name 'libjpeg-turbo-*' | head -n 1)"
    [ -n "$source_dir" ] || return 0
    rm -rf "$deps/jpeg-build" "$prefix"
    cmake -S "$source_dir" -B "$deps/jpeg-build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=clang -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR="$prefix/lib" \
        -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF \
        -DCMAKE_POSITION_INDEPENDENT_CODE=ON \
        "-DCMAKE_C_FLAGS=-fsanitize=address,fuzzer-no-link -fno-omit-frame-pointer" >>"$log" 2>&1 || return 0
    cmake --build "$deps/jpeg-build" >>"$log" 2>&1 || return 0
    cmake --install "$deps/jpeg-build" >>"$log" 2>&1 || return 0
    touch "$prefix/.built"
    echo "$prefix"
}

jpeg_prefix="$(instrumented_jpeg)" || jpeg_prefix=""
jpeg_library=""
if [ -n "$jpeg_prefix" ]; then
    jpeg_library="$jpeg_prefix/lib/libjpeg.a"
    echo "fuzz.sh: libjpeg-turbo instrumented from its Debian source ($jpeg_library)"
else
    echo "fuzz.sh: the Debian source of libjpeg-turbo could not be fetched or built" \
        "(see $BUILD/deps/libjpeg-turbo.log); the JPEG target runs over the installed library," \
        "which it cannot see into" >&2
fi

# Every library is built with the fuzzer's coverage instrumentation, so the fuzzer sees
# the code under test and not only the target's own few lines.
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DQUIB_FUZZ=ON -DQUIB_FUZZ_LIBJPEG="$jpeg_library" \
    -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
build_targets=""
for t in $targets; do
    build_targets="$build_targets fuzz_$t"
done
# shellcheck disable=SC2086
cmake --build "$BUILD" --target $build_targets

# Absolute paths throughout: a target may change its current folder (the package target
# works in a scratch folder of its own).
status=0
for t in $targets; do
    corpus="$BUILD/corpus/$t"
    artifacts="$BUILD/artifacts/$t"
    mkdir -p "$corpus" "$artifacts"
    echo "fuzz.sh: $t for ${SECONDS_PER_TARGET}s"
    # stderr of the code under test is closed (decoders print their warnings there);
    # libFuzzer and the sanitizers keep their own copy of it for their reports.
    if ! "$BUILD/fuzz/fuzz_$t" -max_total_time="$SECONDS_PER_TARGET" -close_fd_mask=2 \
        -artifact_prefix="$artifacts/" "$corpus" "$ROOT/fuzz/corpus/$t"; then
        echo "fuzz.sh: $t found a failure; inputs in $artifacts" >&2
        status=1
    fi
done
exit $status
