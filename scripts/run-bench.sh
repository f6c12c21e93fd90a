#!/bin/sh
# Runs every benchmark program of a build tree (bench/bench_*), then prints one line per
# path measured both by our code (<path>/ours) and by a reference (<path>/<reference>):
#   ratio <path> <our real time / reference real time>
# and one line per path measured against a budget it declares in its last name component,
# <path>/budget_<number><ns|us|ms|s> (for example particles.frame/budget_250us):
#   ratio <path> <real time / budget>
# Each benchmark is repeated with the repetitions interleaved, and the fastest repetition
# counts, so that other work on the machine disturbs the ratios as little as possible.
# bench/startup/start-up.sh adds start.title and start.rss (the game's start under Xvfb).
# Usage: sh scripts/run-bench.sh [build-dir]   (BENCH_REPETITIONS, BENCH_MIN_TIME tune it)
set -eu

build=${1:-build}
repetitions=${BENCH_REPETITIONS:-7}
min_time=${BENCH_MIN_TIME:-0.05}

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT INT TERM

found=0
for program in "$build"/bench/bench_*; do
    [ -f "$program" ] && [ -x "$program" ] || continue
    found=1
    name=$(basename "$program")
    echo "== $name"
    "$program" \
        --benchmark_repetitions="$repetitions" \
        --benchmark_min_time="$min_time" \
        --benchmark_enable_random_interleaving=true \
        --benchmark_display_aggregates_only=true \
        --benchmark_out="$results/$name.csv" \
        --benchmark_out_format=csv
done
if [ "$found" -eq 0 ]; then
    echo "run-bench.sh: no benchmark programs in $build/bench (build the 'benchmarks' target)" >&2
    exit 1
fi

# The start-up measure runs the game itself under Xvfb; its ratio lines join the others.
echo "== start-up"
sh "$(dirname "$0")/../bench/startup/start-up.sh" "$build" | tee "$results/start-up.txt"

# The CSV files hold every repetition; aggregate rows (<name>_mean ...) are left out by
# taking only names whose last component is a plain word.
{
awk -F, '
    function ns(value, unit) {
        if (unit == "us") return value * 1e3
        if (unit == "ms") return value * 1e6
        if (unit == "s") return value * 1e9
        return value
    }
    /^"/ {
        name = $1
        gsub(/"/, "", name)
        # Benchmarks that time themselves carry the suffix of their timing.
        sub(/\/(manual|real)_time$/, "", name)
        n = split(name, part, "/")
        if (n < 2 || part[n] ~ /_(mean|median|stddev|cv)$/) next
        t = ns($3 + 0, $5)
        if (!(name in best) || t < best[name]) best[name] = t
        path = substr(name, 1, length(name) - length(part[n]) - 1)
        if (part[n] == "ours") ours[path] = 1
        else if (part[n] ~ /^budget_[0-9.]+(ns|us|ms|s)$/) {
            amount = substr(part[n], 8)
            unit = amount
            sub(/^[0-9.]+/, "", unit)
            sub(/[a-z]+$/, "", amount)
            budget[path] = ns(amount + 0, unit)
            budgeted[path] = name
        }
        else reference[path] = name
        if (!(path in seen)) { seen[path] = 1; order[++count] = path }
    }
    END {
        for (i = 1; i <= count; i++) {
            path = order[i]
            if ((path in ours) && (path in reference) && best[reference[path]] > 0)
                printf "ratio %s %.2f\n", path, best[path "/ours"] / best[reference[path]]
            else if ((path in budgeted) && budget[path] > 0)
                printf "ratio %s %.3f\n", path, best[budgeted[path]] / budget[path]
        }
    }
' "$results"/*.csv
    grep '^ratio ' "$results/start-up.txt"
} | sort
