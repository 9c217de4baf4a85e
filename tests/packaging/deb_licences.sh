#!/usr/bin/env bash
# deb_licences.sh BUILD: the licences of what the Linux install (and so the
# .deb) holds. Installs BUILD into a temporary root (prefix /usr) and checks
# its copyright file: every licence a Files paragraph names has its own
# paragraph with the text, and every shared library in the tree (a library
# of others bundled into the package) is named by a Files paragraph of its
# own, not only by the "*" of our code. The package bundles none today: Qt,
# GMP and the C++ run-time come from Debian's packages, each with its own
# copyright file.
set -euo pipefail
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
if ! DESTDIR=$root cmake --install "$build" --prefix /usr >"$root/install.log" 2>&1; then
    cat "$root/install.log"
    exit 1
fi
copyright=$root/usr/share/doc/dorvenal/copyright
[ -s "$copyright" ] || { echo "FAIL: no /usr/share/doc/dorvenal/copyright in the install"; exit 1; }

# Licences named in Files paragraphs, each with a paragraph of its own.
status=0
while read -r licence; do
    grep -qx "License: $licence" "$copyright" &&
        awk -v l="License: $licence" '$0 == l { getline; found = /^ / } END { exit !found }' "$copyright" ||
        { echo "FAIL: the copyright file names $licence but has no paragraph with its text"; status=1; }
done < <(awk '/^Files:/ { files = 1; next } /^$/ { files = 0 } files && /^License:/ { print $2 }' "$copyright" | sort -u)

# Every bundled library named by a Files pattern other than "*".
mapfile -t patterns < <(sed -n 's/^Files: *//p' "$copyright" | tr ' ' '\n' | grep -vx '\*' || true)
while read -r library; do
    path=${library#"$root/"}
    named=0
    for pattern in "${patterns[@]}"; do
        # shellcheck disable=SC2053
        [[ $path == $pattern ]] && named=1
    done
    [ "$named" -eq 1 ] || { echo "FAIL: $path is bundled but the copyright file has no Files paragraph for it"; status=1; }
done < <(find "$root" -type f \( -name '*.so' -o -name '*.so.*' -o -iname '*.dll' \))
[ "$status" -eq 0 ] && echo "copyright: every licence has its text; no library of others without its paragraph"
exit "$status"
