#!/bin/sh
# Start-up of the game under Xvfb with SDL's dummy audio: the time from launching build/bin/quib
# to its first presented title frame and its peak resident memory on the title (30 frames
# later), beside the floor program that opens a 640 x 480 window and presents one frame through
# the window surface. Each program runs START_RUNS times (5), each game run with a home of its
# own (the first start's defaults); the medians count. Prints the figures, then
#   ratio start.title <game's time / floor's time>
#   ratio start.rss <game's peak resident memory / 80 MB>
# Usage: sh bench/startup/start-up.sh [build-dir]   (run from the source tree)
set -eu

build=$(cd "${1:-build}" && pwd)
runs=${START_RUNS:-5}
probe=$build/bench/startup/present_probe.so
floor=$build/bench/startup/start_floor
game=$build/bin/quib
for f in "$probe" "$floor" "$game" "$build/content/zorp.pak"; do
    if [ ! -e "$f" ]; then
        echo "start-up.sh: $f is missing (build the 'benchmarks' target and the content)" >&2
        exit 1
    fi
done

# Everything runs inside one X server of its own.
if [ -z "${START_UP_XVFB:-}" ]; then
    START_UP_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" sh "$0" "$build"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

# One run: PROBE_OUT gets "title_ms N" and "rss_kb N"; prints "ms kb".
run() {
    out=$work/out
    rm -f "$out"
    home=$work/home$$
    rm -rf "$home"
    mkdir -p "$home"
    (
        cd "$build/content"
        HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config SDL_AUDIODRIVER=dummy \
            PROBE_OUT=$out PROBE_START_NS=$(date +%s%N) timeout 30 "$@" >/dev/null 2>&1 || true
    )
    if [ -s "$out" ]; then
        awk '/^title_ms/ { ms = $2 } /^rss_kb/ { kb = $2 } END { print ms, kb }' "$out"
    fi
}

median() {
    sort -n | awk '{ v[NR] = $1 } END { if (NR > 0) print v[int((NR + 1) / 2)] }'
}

: >"$work/game"
: >"$work/floor"
i=0
while [ "$i" -lt "$runs" ]; do
    run env LD_PRELOAD="$probe" "$game" >>"$work/game"
    run "$floor" >>"$work/floor"
    i=$((i + 1))
done
if [ ! -s "$work/game" ] || [ ! -s "$work/floor" ]; then
    echo "start-up.sh: no title frame was seen" >&2
    exit 1
fi

game_ms=$(cut -d' ' -f1 "$work/game" | median)
game_kb=$(cut -d' ' -f2 "$work/game" | median)
floor_ms=$(cut -d' ' -f1 "$work/floor" | median)
floor_kb=$(cut -d' ' -f2 "$work/floor" | median)
echo "start-up to the first title frame: game $game_ms ms, floor $floor_ms ms (medians of $runs runs)"
echo "peak resident memory on the title: game $((game_kb / 1024)) MB, floor $((floor_kb / 1024)) MB"
awk -v g="$game_ms" -v f="$floor_ms" 'BEGIN { printf "ratio start.title %.2f\n", g / f }'
awk -v k="$game_kb" 'BEGIN { printf "ratio start.rss %.2f\n", k / (80 * 1024) }'
