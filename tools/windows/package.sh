#!/usr/bin/env bash
# The Windows installer and zip of the program, made on Debian:
#   tools/windows/package.sh
# installs what is missing (mingw-w64, nsis, …), builds the Windows
# toolchain (Qt and GMP, and GMP-ECM in a folder of its own) when it is not
# in its cache yet (tools/windows/toolchain.sh,
# the first time only: about 20 minutes with 8 jobs, an hour on 2 cores),
# builds the program, its examples and their tests for Windows in build-windows/ (preset windows-mingw) and makes
# build-windows/dorvenal-<version>-windows.exe (the installer) and .zip.
# Standard output has the two files, one a line; the rest goes to standard
# error.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$here"

tools/dev packages >&2 nsis

jobs=${DORVENAL_WINDOWS_JOBS:-$(nproc)}
[ -n "${DORVENAL_WINDOWS_JOBS:-}" ] || [ "$jobs" -le 8 ] || jobs=8

prefix=$(tools/windows/toolchain.sh)
ecm=$(tools/windows/toolchain.sh --ecm-folder)
start=$SECONDS
cmake --preset windows-mingw -DCMAKE_PREFIX_PATH="$prefix;$ecm" >/dev/null
cmake --build --preset windows-mingw -j "$jobs" >&2
echo "[windows package] program, examples and tests built in $((SECONDS - start)) s" >&2

start=$SECONDS
(cd build-windows && cpack -G "NSIS;ZIP" >cpack.log 2>&1) || { cat build-windows/cpack.log >&2; exit 1; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-windows/CMakeCache.txt)
installer=$here/build-windows/dorvenal-$version-windows.exe
zip=$here/build-windows/dorvenal-$version-windows.zip
[ -f "$installer" ] && [ -f "$zip" ] || { cat build-windows/cpack.log >&2; exit 1; }
echo "[windows package] installer $(du -h "$installer" | cut -f1), zip $(du -h "$zip" | cut -f1), made in $((SECONDS - start)) s" >&2
echo "$installer"
echo "$zip"
