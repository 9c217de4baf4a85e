#!/usr/bin/env bash
# CTest's emulator for the Windows build (CMAKE_CROSSCOMPILING_EMULATOR of
# the windows-mingw preset):  wine-run.sh PROGRAM.exe ARGS...
#
# Runs the program under wine64 and passes its status on. Under Wine, the
# text that Qt Test writes to a standard output that is not a console is
# lost; with WINE_RUN_QTEST=1 (cmake/DorvenalTesting.cmake sets it for the
# Qt Test programs) the program writes its log into a file given by -o,
# which is then shown as its output.
#
# A fault (access violation) in any thread fails the run, even where the
# program goes on: Wine ends a faulting thread quietly where Windows would
# end the whole program. Wine reports them on its seh channel.
#
# A program still running after WINE_RUN_TIMEOUT seconds (540, within the
# preset's 600 of CTest) is ended, and what it wrote so far is shown.
#
# The output goes through files, not a pipe, so that a Wine server started
# by the program does not keep CTest's pipe open.
set -u
wine=/usr/lib/wine/wine64
out=$(mktemp)
log=$(mktemp)
trap 'rm -f "$out" "$log"' EXIT

arguments=("$@")
[ "${WINE_RUN_QTEST:-}" != 1 ] || arguments+=(-o "Z:$log,txt")
limit=${WINE_RUN_TIMEOUT:-540}
WINEDEBUG=-all,warn+seh timeout -k 5 "$limit" "$wine" "${arguments[@]}" >"$out" 2>&1 </dev/null
status=$?
grep -v ':warn:seh:' "$out"
cat "$log"
[ "$status" -ne 124 ] || echo "wine-run: $(basename "$1") still ran after $limit s and was ended"
if grep -q 'EXCEPTION_ACCESS_VIOLATION' "$out"; then
    echo "wine-run: $(basename "$1") faulted (on Windows the program would have crashed):"
    grep 'EXCEPTION_ACCESS_VIOLATION' "$out" | head -n 5
    [ "$status" -ne 0 ] || status=1
fi
exit "$status"
