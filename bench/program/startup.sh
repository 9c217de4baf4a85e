#!/usr/bin/env bash
# Start-up and memory of the program beside the floor, an empty Qt Widgets
# window with the main window's menu bar and an editable combo box
# (empty_window.cpp), then the launch benchmarks, all in one run here:
#   bench/program/startup.sh [BUILD_FOLDER]      (default: build)
# Under a private Xvfb, ROUNDS rounds (default 15) start each program in
# turn (the order alternating) through bench_startwatch, which reports the
# time to the mapped and fully drawn window and the RSS/PSS then held. The
# medians and the program's ratios to the floor are printed beside the goal
# (1.10 × the floor). BEFORE=PROGRAM adds another build of the program (say,
# a copy of build/dorvenal made before a change) to the same rounds, with
# its ratios, so that a change is measured side by side with what it
# changed. PSS depends on what else runs that shares the libraries; RSS does
# not. Then bench_launcher and bench_chooser run on the offscreen platform;
# the time from a change to the started program's start is compared with
# its goal (2 ms). SAMPLES=FILE keeps the raw start-up samples. INSTRUCTIONS=1
# also counts each program's instructions to its first frame under callgrind
# (valgrind), which the machine's load does not change.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
build=$(cd "${1:-build}" && pwd)
rounds=${ROUNDS:-15}
before=${BEFORE:+$(realpath "$BEFORE")}

program=$build/dorvenal
empty=$build/bench/program/bench_empty_window
watch=$build/bench/program/bench_startwatch
for f in "$program" "$empty" "$watch" $before; do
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

# One start of each to warm the caches, not counted; then rounds of all of
# them, in turn forwards and backwards.
names=(empty program)
paths=("$empty" "$program")
if [ -n "$before" ]; then
    names+=(before)
    paths+=("$before")
fi
for k in "${!names[@]}"; do measure "${names[$k]}" "${paths[$k]}" >/dev/null; done
for i in $(seq "$rounds"); do
    order=("${!names[@]}")
    [ $((i % 2)) -eq 0 ] && mapfile -t order < <(printf '%s\n' "${order[@]}" | tac)
    for k in "${order[@]}"; do measure "${names[$k]}" "${paths[$k]}"; done
done >"$work/samples"
[ -n "${SAMPLES:-}" ] && cp "$work/samples" "$SAMPLES"

median() { # name column
    awk -v n="$1" -v c="$2" '$1 == n { print $c }' "$work/samples" | sort -g |
        awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }

echo "Start-up and memory, medians of $rounds starts each (Xvfb, $(nproc) cores)"
echo "(floor: an empty window with the same menu bar and a hidden editable combo box;"
echo " ratio: dorvenal / floor${before:+; before: $before, and its ratio})"
if [ -n "$before" ]; then
    printf '%-16s %12s %12s %7s %12s %7s %6s\n' "" floor before ratio dorvenal ratio goal
else
    printf '%-16s %12s %12s %7s %6s\n' "" floor dorvenal ratio goal
fi
row() { # caption column unit goal
    local e b p
    e=$(median empty "$2")
    p=$(median program "$2")
    if [ -n "$before" ]; then
        b=$(median before "$2")
        printf '%-16s %9s %-2s %9s %-2s %7s %9s %-2s %7s %6s\n' "$1" "$e" "$3" "$b" "$3" \
            "$(ratio "$b" "$e")" "$p" "$3" "$(ratio "$p" "$e")" "$4"
    else
        printf '%-16s %9s %-2s %9s %-2s %7s %6s\n' "$1" "$e" "$3" "$p" "$3" "$(ratio "$p" "$e")" "$4"
    fi
}
row "window mapped" 2 ms ""
row "window drawn" 3 ms "1.10"
row "RSS when shown" 4 kB "1.10"
row "PSS when shown" 5 kB "1.10"

# Instructions, which a busy machine does not change: each program once under
# callgrind on the same display, ended by the watcher once its window has been
# drawn and nothing more was drawn for two seconds (it then waits in its event
# loop, which costs next to nothing).
if [ -n "${INSTRUCTIONS:-}" ] && command -v valgrind >/dev/null; then
    instructions() { # program: its own instructions (not those of what it starts)
        local log pid
        log=$(cd "$(dirname "$1")" && "$watch" -settle 2000 -timeout 180000 \
            "$(command -v valgrind)" --tool=callgrind --callgrind-out-file=/dev/null "$1" 2>&1 >/dev/null || true)
        pid=$(sed -n 's/^==\([0-9]*\)== Command:.*/\1/p' <<<"$log")
        awk -v p="==$pid==" '$1 == p && /Collected/ { gsub(",", "", $4); print $4 }' <<<"$log"
    }
    echo
    echo "Instructions until the window waits for input (callgrind, one start each)"
    e=$(instructions "$empty")
    p=$(instructions "$program")
    printf '%-16s %12s' "" floor
    [ -n "$before" ] && printf ' %12s %7s' before ratio
    printf ' %12s %7s\n' dorvenal ratio
    printf '%-16s %10s M' "instructions" "$(awk -v v="$e" 'BEGIN { printf "%.1f", v / 1e6 }')"
    if [ -n "$before" ]; then
        b=$(instructions "$before")
        printf ' %10s M %7s' "$(awk -v v="$b" 'BEGIN { printf "%.1f", v / 1e6 }')" "$(ratio "$b" "$e")"
    fi
    printf ' %10s M %7s\n' "$(awk -v v="$p" 'BEGIN { printf "%.1f", v / 1e6 }')" "$(ratio "$p" "$e")"
fi

echo
echo "Launch command (Google Benchmark)"
"$build/bench/program/bench_launcher" --benchmark_min_time=0.5 2>/dev/null
if [ -x "$build/bench/program/bench_chooser" ]; then
    echo
    echo "From a key in the chooser to the started program (goal: under 2 ms)"
    QT_QPA_PLATFORM=offscreen "$build/bench/program/bench_chooser" --benchmark_min_time=0.5 2>/dev/null
fi
