#!/usr/bin/env bash
# Wayland stage: the program's window tests (main window, chooser, about box)
# and one whole session of the program (tst_session: the chooser shown from
# the menu, a caption picked, the example started as a process, the exit
# confirmation answered) on Qt's wayland platform, under weston's headless
# back end; then the scaling test on an output weston scales by 2. Each
# weston runs with a runtime folder of its own made for this run, and is
# ended at the end of the stage. Uses the test build (build/). Wayland lets
# no client place its own windows, so the tests of a window's place skip
# themselves there; the README says what else differs.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

build=build
tools/dev packages weston qt6-wayland libweston-10-dev
if [ ! -x "$build/tests/app/tst_session" ]; then
    echo "35-wayland: $build/tests/app/tst_session is missing; the main build comes first" >&2
    exit 1
fi

work=$(mktemp -d)
westons=()
cleanup() {
    # Each weston, then the clients it started (its shell's panel and its
    # input method): they outlive it and spin without their compositor, and
    # ended first they would make it start them again or quit.
    local pid clients client
    for pid in "${westons[@]}"; do
        clients=$(ps -o pid= --ppid "$pid" || true)
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        for client in $clients; do
            kill "$client" 2>/dev/null || true
        done
    done
    rm -rf "$work"
}
trap cleanup EXIT

# The seat weston's headless back end lacks (see the module's source).
# shellcheck disable=SC2046 # pkg-config's flags are words
cc -shared -fPIC -O2 -Wall -Wextra -Werror -o "$work/seat.so" tests/app/weston_seat.c \
    $(pkg-config --cflags --libs libweston-10)

runtime=$work/runtime
mkdir -m 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime

start_weston() { # SOCKET [OPTION...]: a headless weston listening on SOCKET
    local socket=$1
    shift
    weston --backend=headless-backend.so --socket="$socket" --no-config --idle-time=0 \
        --modules="$work/seat.so" --log="$work/$socket.log" "$@" &
    westons+=($!)
    for _ in $(seq 200); do
        [ -S "$runtime/$socket" ] && return 0
        sleep 0.05
    done
    echo "35-wayland: weston did not start:" >&2
    cat "$work/$socket.log" >&2
    return 1
}

status=0
run() { # TEST [ENV=VALUE...]: one test program on the current WAYLAND_DISPLAY
    local test=$1
    shift
    echo "-- ${test##*/} on wayland ($WAYLAND_DISPLAY)"
    if env "$@" QT_QPA_PLATFORM=wayland QTEST_FUNCTION_TIMEOUT=60000 \
        timeout 600 "$build/$test" >"$work/out" 2>&1; then
        grep -E '^(SKIP|Totals)' "$work/out" || true
    else
        cat "$work/out"
        echo "FAIL: ${test##*/} on wayland"
        status=1
    fi
}

start_weston dorvenal-1 --width=1280 --height=1024
export WAYLAND_DISPLAY=dorvenal-1
run tests/app/tst_mainwindow
run tests/app/tst_chooser
run tests/about/tst_aboutbox
run tests/app/tst_session

start_weston dorvenal-2 --width=2560 --height=2048 --scale=2
export WAYLAND_DISPLAY=dorvenal-2
run tests/app/tst_scaling DORVENAL_SCREEN_SCALE=2

[ $status -eq 0 ] && echo "35-wayland: all tests passed on wayland"
exit $status
