#!/usr/bin/env bash
# check_tree.sh ROOT HAS_PROGRAM "ICON_SIZES" EXAMPLE_FILE...
#
# Checks an installed tree under ROOT (prefix /usr, as the package has it):
# one program folder usr/lib/dorvenal with the program and examples/ beside
# it and nothing else, the launcher script, the menu entry, AppStream data,
# the icon at ICON_SIZES, the documents, no run path in any program, and
# every library the programs need found by the loader.
# Then starts the installed program through the script found on the PATH,
# from another folder, and checks that it runs in its own folder with the
# examples there; last, a stand-in program shows that the script passes its
# arguments on unchanged, also through a symlink. The tree is changed (the
# stand-in replaces the program): give it a throwaway copy.
# Used by install_layout.sh and tools/test.d/40-package.sh.
set -euo pipefail

root=$1
has_program=$2
read -r -a icon_sizes <<<"$3"
shift 3
examples=("$@")

pid=
cleanup() {
    if [ -n "$pid" ]; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
}
trap cleanup EXIT

status=0
fail() {
    echo "FAIL: $*"
    status=1
}

app=$root/usr/lib/dorvenal
expected=()
[ "$has_program" = 1 ] && expected+=(dorvenal)
for e in "${examples[@]}"; do
    expected+=("examples/$e")
done
[ ${#examples[@]} -gt 0 ] || echo "note: no course example is built yet"

for f in "${expected[@]}" ../../bin/dorvenal; do
    [ -f "$app/$f" ] && [ -x "$app/$f" ] || fail "usr/lib/dorvenal/$f is missing or not executable"
done
for f in share/applications/org.dorvenal.Dorvenal.desktop \
    share/metainfo/org.dorvenal.Dorvenal.metainfo.xml \
    share/doc/dorvenal/copyright share/doc/dorvenal/changelog.gz share/man/man1/dorvenal.1.gz; do
    [ -f "$root/usr/$f" ] || fail "usr/$f is missing"
done
for size in "${icon_sizes[@]}"; do
    f=share/icons/hicolor/${size}x${size}/apps/org.dorvenal.Dorvenal.png
    [ -f "$root/usr/$f" ] || fail "usr/$f is missing"
done

# The program folder holds exactly the programs.
actual=$(cd "$app" && find . -type f | sed 's|^\./||' | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sed '/^$/d' | sort)
if [ "$actual" != "$wanted" ]; then
    fail "usr/lib/dorvenal holds other files than the programs"
    diff <(echo "$wanted") <(echo "$actual") || true
fi

for f in "${expected[@]}"; do
    if readelf -d "$app/$f" 2>/dev/null | grep -qE '\((RPATH|RUNPATH)\)'; then
        fail "usr/lib/dorvenal/$f has a run path: $(readelf -d "$app/$f" | grep -E 'RPATH|RUNPATH')"
    fi
    missing=$(ldd "$app/$f" 2>&1 | grep 'not found' || true)
    [ -z "$missing" ] || fail "usr/lib/dorvenal/$f needs libraries that are not found: $missing"
done

# The real program, started from / through the PATH.
if [ "$has_program" = 1 ]; then
    mkdir -m 700 "$root/runtime"
    (cd / && XDG_RUNTIME_DIR=$root/runtime PATH="$root/usr/bin:$PATH" exec dorvenal) &
    pid=$!
    for _ in $(seq 100); do
        [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$app/dorvenal" ] && break
        sleep 0.1
    done
    if [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" != "$app/dorvenal" ]; then
        fail "the launcher script did not start usr/lib/dorvenal/dorvenal"
    else
        sleep 1
        kill -0 "$pid" 2>/dev/null || fail "the installed program ended at once"
        cwd=$(readlink "/proc/$pid/cwd" || true)
        [ "$cwd" = "$app" ] || fail "the program runs in $cwd, not in usr/lib/dorvenal"
        for e in "${examples[@]}"; do
            [ -x "/proc/$pid/cwd/examples/$e" ] || fail "the running program does not see examples/$e"
        done
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=
fi

# A stand-in records where it runs and what it was given.
rm -f "$app/dorvenal"
cat >"$app/dorvenal" <<'STANDIN'
#!/bin/sh
{ pwd; for a in "$@"; do printf '[%s]\n' "$a"; done; } >"$STANDIN_RECORD"
STANDIN
chmod 755 "$app/dorvenal"
mkdir "$root/elsewhere"
ln -s ../usr/bin/dorvenal "$root/elsewhere/dorvenal"
for launcher in "$root/usr/bin/dorvenal" "$root/elsewhere/dorvenal"; do
    record=$root/record
    rm -f "$record"
    (cd / && STANDIN_RECORD=$record "$launcher" -style 'two words' '$(touch x)' '')
    want=$(printf '%s\n' "$app" '[-style]' '[two words]' '[$(touch x)]' '[]')
    got=$(cat "$record" 2>/dev/null || echo "(nothing recorded)")
    if [ "$got" != "$want" ]; then
        fail "through ${launcher#"$root"/}: expected"
        echo "$want"
        echo "got"
        echo "$got"
    fi
done
[ ! -e /x ] && [ ! -e "$app/x" ] || fail "an argument was run by a shell"

[ $status -eq 0 ] && echo "installed tree: ${#expected[@]} programs, ${#icon_sizes[@]} icon sizes, all in place"
exit $status
