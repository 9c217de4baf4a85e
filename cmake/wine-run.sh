#!/usr/bin/env bash
# CTest's emulator for the Windows build (CMAKE_CROSSCOMPILING_EMULATOR of
# the windows-mingw preset):  wine-run.sh PROGRAM.exe ARGS...
#
# Runs the program under wine64 and passes its status on. Under Wine, a Qt
# Test program with windows sometimes does not end after its last case
# (every case done, "Totals:" printed, the process then waits in Wine's
# exit): once the Totals line is out, it gets WINE_RUN_GRACE seconds (5) to
# end; after that it is killed and judged by that line ("…, 0 failed" passes),
# and the run says so. A program that never prints Totals is left to CTest's
# own timeout.
#
# The output goes through a file, not a pipe, so that a Wine server started
# by the program does not keep CTest's pipe open.
set -u
wine=/usr/lib/wine/wine64
grace=${WINE_RUN_GRACE:-5}
out=$(mktemp)
trap 'rm -f "$out"' EXIT

"$wine" "$@" >"$out" 2>&1 </dev/null &
pid=$!
seen=
while kill -0 "$pid" 2>/dev/null; do
    if [ -z "$seen" ] && grep -q '^Totals: ' "$out"; then
        seen=$SECONDS
    fi
    if [ -n "$seen" ] && [ $((SECONDS - seen)) -ge "$grace" ]; then
        kill -KILL "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        cat "$out"
        echo "wine-run: $(basename "$1") did not end ${grace} s after its Totals line (a Wine limitation); judged by that line"
        grep -q '^Totals: [0-9]* passed, 0 failed' "$out"
        exit
    fi
    sleep 0.2
done
wait "$pid"
status=$?
cat "$out"
exit "$status"
