#!/usr/bin/env bash
# Packaging stage: builds the Debian package from the test build (build/),
# checks its control data and its file list, runs lintian on it (errors fail
# the stage, warnings are shown), unpacks it into a throwaway root and checks
# the tree there with tests/packaging/check_tree.sh: the program started
# through the packaged launcher script, every library found, every library
# the programs need declared in Depends. The package is never installed on
# this machine.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

build=build
if [ ! -f "$build/CPackConfig.cmake" ]; then
    echo "40-package: $build/CPackConfig.cmake is missing; the main build comes first" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() {
    echo "FAIL: $*"
    status=1
}

if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log"
    exit 1
fi
deb=$(echo "$work"/dorvenal_*.deb)
[ -f "$deb" ] || {
    cat "$work/cpack.log"
    echo "FAIL: cpack made no dorvenal_*.deb" >&2
    exit 1
}
echo "package: ${deb##*/}, $(stat -c %s "$deb") bytes"

# What the package must hold, from the source tree: the program and its icon
# at the menus' sizes when app/ is there, one N.exe for each example folder
# examples/N/.
icon_sizes=
has_program=0
if [ -f app/CMakeLists.txt ]; then
    has_program=1
    icon_sizes="16 32 48 64 128 256"
fi
examples=()
for dir in examples/*/; do
    n=$(basename "$dir")
    [[ $n =~ ^[0-9]+$ ]] && [ -f "$dir/CMakeLists.txt" ] && examples+=("$n.exe")
done
mapfile -t examples < <(printf '%s\n' "${examples[@]}" | sed '/^$/d' | sort -n)

wanted=(
    usr/bin/dorvenal
    usr/share/applications/org.dorvenal.Dorvenal.desktop
    usr/share/metainfo/org.dorvenal.Dorvenal.metainfo.xml
    usr/share/doc/dorvenal/copyright
    usr/share/doc/dorvenal/changelog.gz
    usr/share/man/man1/dorvenal.1.gz
)
[ $has_program = 1 ] && wanted+=(usr/lib/dorvenal/dorvenal)
for e in "${examples[@]}"; do
    wanted+=("usr/lib/dorvenal/examples/$e")
done
for size in $icon_sizes; do
    wanted+=("usr/share/icons/hicolor/${size}x${size}/apps/org.dorvenal.Dorvenal.png")
done

# Control data.
field() { dpkg-deb -f "$deb" "$1"; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ "$(field Package)" = dorvenal ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', the project's is $version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is '$(field Architecture)'"
depends=$(field Depends)
echo "Depends: $depends"

# File list: exactly the wanted files, with the programs executable.
listing=$(dpkg-deb -c "$deb")
files=$(awk '$1 !~ /^d/ {print $6}' <<<"$listing" | sed 's|^\./||' | sort)
expected=$(printf '%s\n' "${wanted[@]}" | sort)
if [ "$files" != "$expected" ]; then
    fail "the package's files differ from the expected ones (< expected, > in the package):"
    diff <(echo "$expected") <(echo "$files") || true
fi
while read -r mode _ _ _ _ path; do
    case $path in
    ./usr/bin/* | ./usr/lib/dorvenal/*)
        [[ $mode == d* || $mode == -rwxr-xr-x ]] || fail "$path has mode $mode" ;;
    ./*) [[ $mode == d* || $mode == -rw-r--r-- ]] || fail "$path has mode $mode" ;;
    esac
done <<<"$listing"

# lintian: errors fail the stage; every other tag is shown.
lintian_out=$(lintian --display-info --fail-on error "$deb" 2>&1) || fail "lintian reports errors"
grep -v 'running with root privileges' <<<"$lintian_out" | sed 's/^/lintian: /' || true

# The unpacked tree.
root=$work/root
dpkg -x "$deb" "$root"
QT_QPA_PLATFORM=offscreen bash tests/packaging/check_tree.sh "$root" "$has_program" "$icon_sizes" "${examples[@]}" || status=1

# Every library a program needs comes from a package named in Depends.
declared=$(tr ',|' '\n\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//' | sort -u)
dpkg -x "$deb" "$work/clean"
for f in "$work"/clean/usr/lib/dorvenal/dorvenal "$work"/clean/usr/lib/dorvenal/examples/*; do
    [ -f "$f" ] || continue
    for soname in $(readelf -d "$f" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
        owners=$( (dpkg -S "*/$soname" 2>/dev/null || true) | cut -d: -f1 | tr ',' '\n' | sed 's/ //g' | sort -u)
        if ! grep -qxF -f <(echo "$owners") <<<"$declared"; then
            fail "${f#"$work"/clean/} needs $soname (from $(echo ${owners:-no package})), not in Depends"
        fi
    done
done

[ $status -eq 0 ] && echo "package ${deb##*/}: control data, ${#wanted[@]} files, lintian and the unpacked tree all right"
exit $status
