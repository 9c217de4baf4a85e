#!/usr/bin/env bash
# DRAFT, not yet run to the end and not part of `tools/dev test`: meant to
# replace tools/test.d/45-windows.sh once it passes.
# Windows stage: the program, its examples and their tests built for
# Windows on Debian (tools/windows/package.sh: mingw-w64, the Windows Qt and
# GMP of tools/windows/toolchain.sh, built into their cache outside the
# checkout when missing) and run under Wine:
#   1. the tests of the Windows build by CTest through wine64 on the
#      offscreen platform; a test of the Linux build that has no Windows
#      counterpart is named here with the reason, and any other missing one
#      fails the stage;
#   2. the real dorvenal.exe, installed into a folder, on a virtual X display:
#      the chooser shown from the menu, a caption picked, examples\7.exe (a
#      probe there) seen to start from the program's folder with SW_RESTORE,
#      the exit dialog answered Yes;
#   3. the installer run silently, the program started from its Start-menu
#      shortcut, a pick that starts an example there, then the uninstaller,
#      after which nothing it installed is left.
# Wine runs in a prefix made for this run in a temporary folder; only that
# prefix's Wine processes are ended (wineserver -k) and the folder is removed.
# DORVENAL_WINDOWS_SHOTS=<folder> also saves screenshots of step 2 there.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
here=$PWD

stage_start=$SECONDS
say() { printf '[45-windows] %s\n' "$*"; }
fail() { say "FAIL: $*"; exit 1; }
timed() { say "$1: $((SECONDS - part_start)) s"; }

tools/dev packages wine wine64 xvfb xauth xdotool imagemagick fonts-liberation

part_start=$SECONDS
if [ ! -e "$(tools/windows/toolchain.sh --folder)/.complete" ]; then
    say "the Windows toolchain (GMP, qtbase) is not in its cache: building it first, once per machine"
    say "(about 18 minutes with 8 jobs on 15 cores, about 45 minutes on 2 cores)"
fi
mapfile -t packages < <(tools/windows/package.sh)
[ "${#packages[@]}" -eq 2 ] || fail "tools/windows/package.sh made no installer and zip"
installer=${packages[0]}
zip=${packages[1]}
timed "toolchain, build and packages"

wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64
work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
xvfb=
cleanup() {
    # Ends the Wine processes of this prefix only, then the X server we started.
    WINEPREFIX=$work/prefix "$wineserver" -k 2>/dev/null || true
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

part_start=$SECONDS
unset DISPLAY WAYLAND_DISPLAY
"$wine" wineboot --init >/dev/null 2>&1 || true
"$wineserver" -w
timed "Wine prefix"

# --- 1. the tests under Wine ----------------------------------------------

# Tests of the Linux build that do not run under Wine, and why.
declare -A not_on_windows=(
    [tst_launcher]="the launch command's POSIX side (fork, sessions, descriptors); its Windows side is tested by tst_launcher_windows"
    [tst_stress]="counts the process's open descriptors in /proc and its zombie children, which only POSIX has"
    [tst_example_3]="example 3 needs Qt Charts, and the Windows toolchain has none: the qt6-charts source tarball cannot be downloaded from the Debian mirror here (404)"
    [packaging_desktop_entry]="checks the Linux menu entry; the Windows install is checked by this stage"
    [packaging_metainfo]="checks the Linux AppStream data; the Windows install is checked by this stage"
    [packaging_install_layout]="checks the Linux install tree; the Windows install is checked by this stage"
)
test_names() { ctest --test-dir "$1" -N | sed -n 's/^ *Test *#[0-9]*: //p' | sort; }
if [ -f build/CTestTestfile.cmake ]; then
    missing=0
    while read -r name; do
        if [ -n "${not_on_windows[$name]:-}" ]; then
            say "not under Wine: $name — ${not_on_windows[$name]}"
        else
            say "FAIL: $name of the Linux build has no Windows run and no reason given here"
            missing=1
        fi
    done < <(comm -23 <(test_names build) <(test_names build-windows))
    [ "$missing" -eq 0 ] || exit 1
    say "under Wine in part: tst_tracedoc skips the SVG half of chartFiles — the Windows toolchain has no Qt Svg (qt6-svg's source tarball answers 404 on the Debian mirror here), so that build saves charts as PNG only"
else
    fail "build/ (the Linux test build) is missing: the main build comes first"
fi

# A Wine server started by the first test would keep CTest's output open.
"$wineserver" -p
part_start=$SECONDS
say "tests under Wine: a Qt Test program that does not end after its Totals line is judged by it (cmake/wine-run.sh says so)"
ctest --preset windows-mingw
timed "tests under Wine"

# --- 2. the real program on a virtual display --------------------------------

display=93
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
    display=$((display + 1))
done
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=":$display"
for _ in $(seq 100); do
    xdotool getmouselocation >/dev/null 2>&1 && break
    sleep 0.1
done

shots=${DORVENAL_WINDOWS_SHOTS:-}
shot() { # shot NAME: the whole screen as NAME.png, when asked for
    [ -n "$shots" ] || return 0
    mkdir -p "$shots"
    import -window root "$shots/$1.png"
}

# main_window: the id of the visible main window, waiting up to 60 s.
main_window() {
    local id
    for _ in $(seq 600); do
        id=$(xdotool search --onlyvisible --name '^Дорвенал$' 2>/dev/null | head -n 1) || true
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# pick WINDOW N: shows the chooser from the menu, drops its list down and
# clicks the N-th caption. The menu bar's first command is at its left; the
# chooser stands at 16,0 of the area below the menu bar (257 x 21, items of
# 13 pixels); that area is 515 pixels high.
pick() {
    local window=$1 n=$2 X Y WIDTH HEIGHT SCREEN
    eval "$(xdotool getwindowgeometry --shell "$window")"
    local menu=$((HEIGHT - 515))
    xdotool mousemove --window "$window" 40 $((menu / 2)) click 1
    sleep 1
    shot chooser
    xdotool mousemove --window "$window" $((16 + 257 - 8)) $((menu + 10)) click 1
    sleep 1
    xdotool mousemove --window "$window" 120 $((menu + 21 + (n - 1) * 13 + 6))
    sleep 0.5
    shot list
    xdotool click 1
}

# quit WINDOW: the menu's exit command, then Yes in the dialog (its default
# button, Enter).
quit() {
    local window=$1 X Y WIDTH HEIGHT SCREEN
    eval "$(xdotool getwindowgeometry --shell "$window")"
    local menu=$((HEIGHT - 515))
    xdotool mousemove --window "$window" 190 $((menu / 2)) click 1
    local dialog=
    for _ in $(seq 100); do
        dialog=$(xdotool search --onlyvisible --name '^Confirm$' 2>/dev/null | head -n 1) || true
        [ -n "$dialog" ] && break
        sleep 0.1
    done
    [ -n "$dialog" ] || fail "no exit dialog after the exit command"
    shot exit-dialog
    xdotool key --window "$dialog" Return
}

# wait_gone PID SECONDS: whether the process ended within that time.
wait_gone() {
    for _ in $(seq $(($2 * 10))); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.1
    done
    return 1
}

part_start=$SECONDS
folder=$work/Dorvenal
cmake --install build-windows --prefix "$folder" >"$work/install.log" || { cat "$work/install.log"; exit 1; }
grep 'DLLs of Windows itself' "$work/install.log" | sed 's/^-- /[45-windows] /'
cp build-windows/tests/windows/probe.exe "$folder/examples/7.exe"
windows_folder=$(WINEPREFIX=$WINEPREFIX "$wine" winepath -w "$folder" 2>/dev/null | tr -d '\r')
(cd "$folder" && exec "$wine" dorvenal.exe) &
program=$!
window=$(main_window) || fail "dorvenal.exe showed no main window"
sleep 1
shot main
pick "$window" 7
for _ in $(seq 100); do
    [ -s "$folder/7.log" ] && break
    sleep 0.1
done
[ -s "$folder/7.log" ] || fail "the pick of caption 7 started no examples\\7.exe"
record=$(head -n 1 "$folder/7.log" | tr -d '\r')
say "examples\\7.exe: $record"
[ "$(wc -l <"$folder/7.log")" -eq 1 ] || fail "examples\\7.exe started more than once: $(cat "$folder/7.log")"
case "$record" in
"cwd=$windows_folder|show=9|cmd=examples\\7.exe") ;;
*) fail "examples\\7.exe was not started from $windows_folder with SW_RESTORE (9) by examples\\7.exe" ;;
esac
quit "$window"
wait_gone "$program" 30 || fail "dorvenal.exe did not end after Yes in the exit dialog"
wait "$program" || fail "dorvenal.exe ended with status $?"
timed "dorvenal.exe under Wine (pick and exit)"

# --- 3. the installer --------------------------------------------------------

part_start=$SECONDS
"$wine" "$installer" /S
installed=$WINEPREFIX/drive_c/Program\ Files/Dorvenal
for f in dorvenal.exe Uninstall.exe platforms/qwindows.dll styles/qwindowsvistastyle.dll \
         examples/1.exe examples/12.exe examples/platforms/qwindows.dll; do
    [ -f "$installed/$f" ] || fail "the installer put no $f into C:\\Program Files\\Dorvenal"
done
shortcut=$(find "$WINEPREFIX/drive_c" -name Dorvenal.lnk -path '*Start Menu*' | head -n 1)
[ -n "$shortcut" ] || fail "the installer made no Start-menu shortcut"
# Started as Explorer starts a shortcut: in the shortcut's working folder.
"$wine" start /unix "$shortcut"
window=$(main_window) || fail "the shortcut started no main window"
sleep 1
before=$(xdotool search --onlyvisible --name . 2>/dev/null | sort)
pick "$window" 1
example=
for _ in $(seq 300); do
    example=$(comm -13 <(echo "$before") <(xdotool search --onlyvisible --name . 2>/dev/null | sort) |
                  while read -r id; do
                      xdotool getwindowname "$id"
                  done | grep -v '^Дорвенал$' | head -n 1) || true
    [ -n "$example" ] && break
    sleep 0.1
done
[ -n "$example" ] || fail "the pick in the installed program started no example (its window did not show)"
say "installed program, pick of caption 1: window \"$example\" shown"
sleep 2
shot example
quit "$window"
"$wineserver" -w
files=$(find "$installed" -type f | wc -l)
"$wine" "$installed/Uninstall.exe" /S
# The uninstaller copies itself away and goes on in the background.
for _ in $(seq 300); do
    [ -e "$installed" ] || break
    sleep 0.1
done
"$wineserver" -w
[ ! -e "$installed" ] || fail "the uninstaller left $(find "$installed" | sed "s|$installed||" | head)"
[ ! -e "$shortcut" ] || fail "the uninstaller left the Start-menu shortcut"
say "installer: $files files installed, all removed by the uninstaller"
timed "installer under Wine"

say "installer $(du -h "$installer" | cut -f1), zip $(du -h "$zip" | cut -f1)"
say "Windows stage: $((SECONDS - stage_start)) s"
