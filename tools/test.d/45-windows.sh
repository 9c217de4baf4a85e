#!/usr/bin/env bash
# Windows stage: the launch command's library and its Windows tests
# (tests/windows/) cross compiled with Debian's mingw-w64 into build-mingw/
# and run under Wine, in a Wine prefix made for this run in a temporary
# folder and removed afterwards. Headless: the tests are console programs.
# Installs mingw-w64 and Wine when they are missing.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

tools/dev packages g++-mingw-w64-x86-64-posix wine wine64

wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)

build=build-mingw
cmake -S tests/windows -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchain-mingw64.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$wine" >/dev/null
cmake --build "$build"

prefix=$(mktemp -d)
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
cleanup() {
    # Ends the Wine server of this prefix only, then removes the prefix.
    "$(dirname "$wine")/wineserver64" -k 2>/dev/null || wineserver -k 2>/dev/null || true
    rm -rf "$prefix"
}
trap cleanup EXIT

start=$(date +%s)
"$wine" wineboot --init >/dev/null 2>&1 || true
echo "Wine prefix ready in $(($(date +%s) - start)) s"
ctest --test-dir "$build" --output-on-failure
