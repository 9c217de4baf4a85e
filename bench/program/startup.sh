#!/usr/bin/env bash
# Start-up and memory of the program beside an empty Qt Widgets window, then
# the launch benchmarks, all in one run on this machine:
#   bench/program/startup.sh [BUILD_FOLDER]      (default: build)
# Under a private Xvfb, ROUNDS rounds (default 15) start each program in
# turn (the order alternating) through bench_startwatch, which reports the
# time to the mapped and fully drawn window and the RSS/PSS then held: the
# empty window (the floor), the same with one label, and the program. The
# medians and the program's ratios to the floor are printed beside the goals
# (1.15 × the empty window). PSS depends on what else runs that shares the
# libraries; RSS does not. Then bench_launcher and bench_chooser run on the offscreen
# platform; the time from a change to the started program's start is
# compared with its goal (2 ms). SAMPLES=FILE keeps the raw start-up samples.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
build=$(cd "${1:-build}" && pwd)
rounds=${ROUNDS:-15}

program=$build/dorvenal
empty=$build/bench/bench_empty_window
watch=$build/bench/bench_startwatch
for f in "$program" "$empty" "$watch"; do
    [ -x "$f" ] || { echo "missing $f: build the program and the benchmarks first" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "Xvfb is needed (Debian package xvfb)" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(cat "$work/display")
export XDG_RUNTIME_DIR=$work

measure() { # name program [args]: one line "name map shown rss pss"
    local name=$1 line
    shift
    line=$(cd "$(dirname "$1")" && "$watch" "$@" 2>/dev/null) || { echo "$name did not show a window" >&2; exit 1; }
    echo "$name $line" | sed 's/[a-z_]*=//g'
}

# One start of each to warm the caches, not counted; then rounds of the
# three, in turn forwards and backwards.
measure empty "$empty" >/dev/null
measure text "$empty" --label >/dev/null
measure program "$program" >/dev/null
for i in $(seq "$rounds"); do
    if [ $((i % 2)) -eq 1 ]; then
        measure empty "$empty"; measure text "$empty" --label; measure program "$program"
    else
        measure program "$program"; measure text "$empty" --label; measure empty "$empty"
    fi
done >"$work/samples"
[ -n "${SAMPLES:-}" ] && cp "$work/samples" "$SAMPLES"

median() { # name column
    awk -v n="$1" -v c="$2" '$1 == n { print $c }' "$work/samples" | sort -g |
        awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

echo "Start-up and memory, medians of $rounds starts each (Xvfb, $(nproc) cores)"
echo "(ratio: dorvenal / empty window, the goal's floor; ÷ label: dorvenal / the window"
echo " with one label, which tells what any text costs from what the program adds)"
printf '%-18s %12s %12s %12s %7s %7s %7s\n' "" "empty window" "one label" "dorvenal" ratio goal "÷ label"
row() { # caption column unit goal
    local e t p
    e=$(median empty "$2")
    t=$(median text "$2")
    p=$(median program "$2")
    printf '%-18s %9s %-2s %9s %-2s %9s %-2s %7s %7s %7s\n' "$1" "$e" "$3" "$t" "$3" "$p" "$3" \
        "$(awk -v a="$p" -v b="$e" 'BEGIN { printf "%.3f", a / b }')" "$4" \
        "$(awk -v a="$p" -v b="$t" 'BEGIN { printf "%.3f", a / b }')"
}
row "window mapped" 2 ms ""
row "window drawn" 3 ms "1.15"
row "RSS when shown" 4 kB "1.15"
row "PSS when shown" 5 kB "1.15"

echo
echo "Launch command (Google Benchmark)"
"$build/bench/bench_launcher" --benchmark_min_time=0.5 2>/dev/null
if [ -x "$build/bench/bench_chooser" ]; then
    echo
    echo "From a key in the chooser to the started program (goal: under 2 ms)"
    QT_QPA_PLATFORM=offscreen "$build/bench/bench_chooser" --benchmark_min_time=0.5 2>/dev/null
fi
