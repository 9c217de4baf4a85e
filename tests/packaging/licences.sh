#!/usr/bin/env bash
# The Windows install tree and its licence texts:
#   licences.sh CMAKE BUILD_DIR CHECK_SCRIPT
# installs BUILD_DIR into a temporary folder, then checks that every DLL in
# it has its licence texts in licences\ (CHECK_SCRIPT), and that the check
# fails for a DLL that no entry names and for a licence text taken away.
set -euo pipefail
cmake=$1 build=$2 check=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree=$work/Dorvenal

"$cmake" --install "$build" --prefix "$tree" >"$work/install.log" 2>&1 || { cat "$work/install.log"; exit 1; }
"$cmake" -DFOLDER="$tree" -P "$check"
for f in licences/Dorvenal/LICENSE licences/Qt/copyright licences/Qt/LGPL-3 licences/GMP/copyright \
         "licences/GCC run-time/copyright" licences/winpthreads/copyright; do
    [ -s "$tree/$f" ] || { echo "FAIL: no $f in the install"; exit 1; }
done

# A DLL of unknown origin is refused, by name.
cp "$tree/examples/libgmp-10.dll" "$tree/examples/libunknown-1.dll"
if out=$("$cmake" -DFOLDER="$tree" -P "$check" 2>&1); then
    echo "FAIL: the check took a DLL without licence"; exit 1
fi
grep -q 'examples/libunknown-1.dll' <<<"$out" || { echo "FAIL: the check did not name the DLL: $out"; exit 1; }
rm "$tree/examples/libunknown-1.dll"

# So is a known one whose text is missing.
rm "$tree/licences/GMP/LGPL-3"
if out=$("$cmake" -DFOLDER="$tree" -P "$check" 2>&1); then
    echo "FAIL: the check took GMP without its LGPL-3 text"; exit 1
fi
grep -q 'libgmp-10.dll (licences/GMP/LGPL-3 missing' <<<"$out" || { echo "FAIL: $out"; exit 1; }
echo "licences: every DLL of the install has its texts; a DLL without them fails the check"
