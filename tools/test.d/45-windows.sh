#!/usr/bin/env bash
# Windows stage: the program, its examples and their tests built for Windows
# on Debian and run under Wine.
#   0. tools/windows/package.sh: mingw-w64, the Windows Qt and GMP of
#      tools/windows/toolchain.sh (built into its cache outside the checkout
#      when missing; `tools/dev test` starts that build in the background at
#      its beginning, and this stage waits for it), the Windows build in
#      build-windows/, the installer and the zip;
#   1. the tests of the Windows build, by CTest through wine64 on the
#      offscreen platform; a test of the Linux build with no Windows run is
#      named here with the reason, and any other missing one fails the stage;
#   2. the real dorvenal.exe, installed into a folder, on a virtual X display:
#      the chooser shown from the menu, a caption picked, examples\7.exe (a
#      probe there) seen to start from the program's folder with SW_RESTORE,
#      the exit dialog answered Yes;
#   3. the installer: its first page seen in Russian, then run silently;
#      the program started from its Start-menu shortcut «Дорвенал», each of
#      the twelve captions picked and its example's window seen and closed;
#      the licence texts and the uninstall entry checked, then the
#      uninstaller (its first page seen in Russian, then run silently),
#      after which nothing it installed is left, in the
#      folders or the registry.
# The prefix has Wine's own Tahoma registered, the face Windows draws its
# dialogs and the examples' windows in, so that the windows look as there.
# Wine runs in a prefix made for this run in a temporary folder; only that
# prefix's Wine processes are ended (wineserver -k) and the folder is removed.
# DORVENAL_WINDOWS_SHOTS=<folder> saves screenshots of parts 2 and 3 there.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

stage_start=$SECONDS
say() { printf '[45-windows] %s\n' "$*"; }
fail() { say "FAIL: $*"; exit 1; }
timed() { say "$1: $((SECONDS - part_start)) s"; }

shots=${DORVENAL_WINDOWS_SHOTS:-}
packages=(wine wine64 xvfb xauth xdotool)
[ -z "$shots" ] || packages+=(imagemagick)
tools/dev packages "${packages[@]}"

# --- 0. toolchain, build and packages -----------------------------------------

part_start=$SECONDS
toolchain=$(tools/windows/toolchain.sh --folder)
background_log=${DORVENAL_WINDOWS_TOOLCHAIN_LOG:-}
if [ ! -e "$toolchain/.complete" ]; then
    if [ -n "$background_log" ]; then
        say "the Windows toolchain is being built in the background ($background_log); waiting for it"
    else
        say "the Windows toolchain (GMP, qtbase) is not in its cache: building it first, once per machine"
    fi
fi
if ! package_output=$(tools/windows/package.sh); then
    [ -z "$background_log" ] || { say "the background build of the toolchain said:"; tail -n 40 "$background_log"; }
    fail "tools/windows/package.sh"
fi
[ -z "$background_log" ] || grep -E 'done in|all built|reusing' "$background_log" | sed 's/^/[45-windows] background: /' || true
mapfile -t made < <(printf '%s\n' "$package_output" | tail -n 2)
installer=${made[0]}
zip=${made[1]}
[ -f "$installer" ] && [ -f "$zip" ] || fail "tools/windows/package.sh made no installer and zip"
timed "toolchain, build and packages"

wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64
work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
xvfb=
cleanup() {
    # Ends the Wine processes of this prefix only, then the X server we started.
    "$wineserver" -k 2>/dev/null || true
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

part_start=$SECONDS
unset DISPLAY WAYLAND_DISPLAY
"$wine" wineboot --init >/dev/null 2>&1 || true
"$wineserver" -w
# Wine's Tahoma (Debian's wine packages ship it) into C:\windows\Fonts, and
# registered there as Windows registers its fonts.
fonts=
for dir in /usr/share/wine/fonts /usr/lib/x86_64-linux-gnu/wine/fonts /usr/lib/wine/fonts; do
    [ -f "$dir/tahoma.ttf" ] && { fonts=$dir; break; }
done
[ -n "$fonts" ] || fail "Wine's tahoma.ttf is not installed (looked in /usr/share/wine/fonts and /usr/lib/*/wine/fonts)"
for face in "tahoma.ttf:Tahoma (TrueType)" "tahomabd.ttf:Tahoma Bold (TrueType)"; do
    file=${face%%:*}
    cp "$fonts/$file" "$WINEPREFIX/drive_c/windows/Fonts/"
    "$wine" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts' \
        /v "${face#*:}" /t REG_SZ /d "$file" /f >/dev/null 2>&1
done
"$wineserver" -w
timed "Wine prefix (with Tahoma)"

# --- 1. the tests under Wine ----------------------------------------------------

# Tests of the Linux build that do not run under Wine, and why.
declare -A not_on_windows=(
    [tst_launcher]="the launch command's POSIX side (fork, sessions, descriptors); its Windows side is tested by tst_launcher_windows"
    [tst_launcher_faults]="fault injection into the POSIX launch path (fork, clone, close_range), which Windows does not have"
    [tst_stress]="counts the process's open descriptors in /proc and its zombie children, which only POSIX has"
    [tst_faults_*]="runs each example under an address-space cap (setrlimit) and with pthread_create failing, which the Windows C run-time has neither of; the out-of-memory and thread paths are in tst_example_frame and tst_sieve, which run here"
    [tst_platform_failure]="starts the program on X displays that are missing or killed; Windows has no X display"
    [tst_csv_russian]="runs under the Linux locale ru_RU.UTF-8 (LC_ALL); Windows takes the separator from its regional settings, and csvSeparator() is tested for both kinds of locale in tst_tracedoc"
    [packaging_desktop_entry]="checks the Linux menu entry; the Windows install is checked by this stage"
    [packaging_metainfo]="checks the Linux AppStream data; the Windows install is checked by this stage"
    [packaging_install_layout]="checks the Linux install tree; the Windows install is checked by this stage"
)
test_names() { ctest --test-dir "$1" -N | sed -n 's/^ *Test *#[0-9]*: //p' | sort; }
[ -f build/CTestTestfile.cmake ] || fail "build/ (the Linux test build) is missing: the main build comes first"
missing=0
while read -r name; do
    # A family of tests (tst_faults_1 … tst_faults_12) has one reason.
    key=$name
    [ -n "${not_on_windows[$key]:-}" ] || key=${name%_*}_*
    if [ -n "${not_on_windows[$key]:-}" ]; then
        say "not under Wine: $name — ${not_on_windows[$key]}"
    else
        say "FAIL: $name of the Linux build has no Windows run and no reason given here"
        missing=1
    fi
done < <(comm -23 <(test_names build) <(test_names build-windows))
[ "$missing" -eq 0 ] || exit 1
say "under Wine in part: tst_tracedoc and tst_example_windows check the PDFs' header but do not read their text back (pdftotext is a Linux program, which Wine cannot start)"
say "under Wine in part: tst_chart and tst_tracedoc save charts as PNG only (no Qt Svg in the Windows toolchain: qt6-svg's source tarball answers 404 on the Debian mirror here)"
say "under Wine in part: tst_mainwindow does not decode the icon file with Qt (no ICO reader in the Windows toolchain; Windows reads the icon from the executable's resource)"

# A Wine server started by the first test would keep CTest's output open.
"$wineserver" -p
part_start=$SECONDS
ctest --preset windows-mingw --output-on-failure
timed "tests under Wine"

# --- 2. the real program on a virtual display -----------------------------------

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

# The main window's client area as Wine shows it with no window manager:
# the menu bar (19 pixels; "Показать все примеры" at its left, "Выход"
# around x 131-173 whichever caption the first command has), then the
# chooser at 16,0 below it (257 x 21) and its list under it, 15 pixels an
# item.
menu_height=19

# pick WINDOW N [shown]: shows the chooser from the menu (unless "shown":
# it is already), drops its list down and clicks the N-th caption. The list
# shows eight captions; for the ninth on, the wheel scrolls it to its end
# (four rows down: three a notch, stopped at the last row).
pick() {
    local window=$1 n=$2 row=$2
    if [ "${3:-}" != shown ]; then
        xdotool mousemove --window "$window" 40 $((menu_height / 2)) click 1
        sleep 1
    fi
    xdotool mousemove --window "$window" $((16 + 257 - 8)) $((menu_height + 10)) click 1
    sleep 1
    if [ "$n" -gt 8 ]; then
        xdotool mousemove --window "$window" 120 $((menu_height + 21 + 3 * 15)) click 5 click 5
        sleep 0.5
        row=$((n - 4))
    fi
    xdotool mousemove --window "$window" 120 $((menu_height + 21 + (row - 1) * 15 + 7))
    sleep 0.5
    shot "list-$n"
    xdotool click 1
}

# quit WINDOW: the menu's exit command, then Yes in the dialog.
quit() {
    local window=$1 dialog=
    xdotool mousemove --window "$window" 150 $((menu_height / 2)) click 1
    for _ in $(seq 100); do
        dialog=$(xdotool search --onlyvisible --name '^Confirm$' 2>/dev/null | head -n 1) || true
        [ -n "$dialog" ] && break
        sleep 0.1
    done
    [ -n "$dialog" ] || fail "no exit dialog after the exit command"
    shot exit-dialog
    # Its Yes button, clicked: the left one of the two at its bottom right
    # (a key sent to the dialog without a window manager is not always
    # taken).
    local X Y WIDTH HEIGHT SCREEN
    eval "$(xdotool getwindowgeometry --shell "$dialog")"
    sleep 0.5
    xdotool mousemove --window "$dialog" $((WIDTH - 130)) $((HEIGHT - 24))
    sleep 0.3
    shot exit-yes
    xdotool click 1
}

# window_gone NAME SECONDS: whether no visible window's name matches NAME
# (a regular expression) within that time.
window_gone() {
    for _ in $(seq $(($2 * 10))); do
        xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    return 1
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
windows_folder=$("$wine" winepath -w "$folder" 2>/dev/null | tr -d '\r')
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
[ "$record" = "cwd=$windows_folder|show=9|cmd=examples\\7.exe" ] ||
    fail "examples\\7.exe was not started from $windows_folder with SW_RESTORE (9) by the command examples\\7.exe"
quit "$window"
wait_gone "$program" 30 || { shot not-ended; fail "dorvenal.exe did not end after Yes in the exit dialog"; }
wait "$program" || fail "dorvenal.exe ended with status $?"
timed "dorvenal.exe under Wine (pick and exit)"

# --- 3. the installer ---------------------------------------------------------------

part_start=$SECONDS
# (Waits below are for the programs themselves: the Wine server is a
# persistent one since part 1, so `wineserver -w` would not return.)
# first_page PROGRAM IMAGE TITLE NAME: starts PROGRAM (an installer or
# uninstaller of NSIS) and waits for its first page, titled TITLE in NSIS's
# Russian ("Установка <name>", "Удаление <name>"); takes the shot NAME and
# ends the process IMAGE, or with IMAGE "cancel" clicks Отмена (the
# uninstaller goes on as a copy of itself under a name of NSIS's own; its
# Отмена asks nothing).
first_page() {
    local program=$1 image=$2 title=$3 name=$4 page=
    "$wine" "$program" >/dev/null 2>&1 &
    for _ in $(seq 300); do
        page=$(xdotool search --onlyvisible --name "^$title" 2>/dev/null | head -n 1) || true
        [ -n "$page" ] && break
        sleep 0.1
    done
    [ -n "$page" ] || { shot "$name-not-russian"; fail "$program showed no first page titled \"$title\""; }
    sleep 1
    shot "$name"
    if [ "$image" = cancel ]; then
        local X Y WIDTH HEIGHT SCREEN
        eval "$(xdotool getwindowgeometry --shell "$page")"
        xdotool mousemove --window "$page" $((WIDTH - 50)) $((HEIGHT - 22)) click 1
    else
        "$wine" taskkill /F /IM "$image" >/dev/null 2>&1 || true
    fi
    window_gone "^$title" 30 || fail "the first page \"$title\" did not close"
    say "$name: first page \"$title\""
}
# The installer's first page, in Russian; the silent run below installs.
first_page "$installer" "$(basename "$installer")" "Установка Дорвенал" installer

"$wine" "$installer" /S
installed="$WINEPREFIX/drive_c/Program Files/Dorvenal"
for f in dorvenal.exe Uninstall.exe platforms/qwindows.dll styles/qwindowsvistastyle.dll \
         examples/1.exe examples/3.exe examples/12.exe examples/platforms/qwindows.dll \
         licences/Dorvenal/LICENSE licences/Qt/copyright licences/GMP/copyright \
         "licences/GCC run-time/copyright" licences/winpthreads/copyright; do
    [ -f "$installed/$f" ] || fail "the installer put no $f into C:\\Program Files\\Dorvenal"
done
cmake -DFOLDER="$installed" -P packaging/windows-licences.cmake | sed 's/^-- /[45-windows] installed: /'
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Dorvenal'
# (Read from an export, in UTF-16: what reg query writes into a pipe has
# lost the Cyrillic letters.)
"$wine" reg export "$uninstall_key" "$("$wine" winepath -w "$work/uninstall.reg" 2>/dev/null | tr -d '\r')" /y >/dev/null 2>&1 ||
    fail "the installer made no uninstall entry $uninstall_key"
iconv -f UTF-16 -t UTF-8 "$work/uninstall.reg" | tr -d '\r' | grep -qx '"DisplayName"="Дорвенал"' ||
    fail "the uninstall entry is not named Дорвенал: $(iconv -f UTF-16 -t UTF-8 "$work/uninstall.reg" | grep DisplayName)"
"$wine" reg query 'HKLM\Software\Dorvenal developers' >/dev/null 2>&1 ||
    fail "the installer wrote no key HKLM\\Software\\Dorvenal developers (the check after uninstall would mean nothing)"
# One copy of each DLL: those of examples\ are hard links to the top folder's.
linked=0
while read -r dll; do
    top="$installed/${dll#examples/}"
    [ -f "$top" ] || continue
    [ "$(stat -c %i "$installed/$dll")" = "$(stat -c %i "$top")" ] || fail "examples\\${dll#examples/} is a copy, not a hard link to the top folder's"
    linked=$((linked + 1))
done < <(cd "$installed" && find examples -name '*.dll')
[ "$linked" -gt 0 ] || fail "no DLL of examples\\ is shared with the top folder"
say "installer: $linked DLLs of examples\\ are hard links to the top folder's; $(du -sb "$installed" | cut -f1) bytes on disk"
shortcut=$(find "$WINEPREFIX/drive_c" -name 'Дорвенал.lnk' -path '*Start Menu*' | head -n 1)
[ -n "$shortcut" ] || fail "the installer made no Start-menu shortcut Дорвенал.lnk"
say "installer: shortcut ${shortcut#"$WINEPREFIX/drive_c/"}, uninstall entry Дорвенал"
# Started as Explorer starts a shortcut: in the shortcut's working folder.
"$wine" start /unix "$shortcut"
window=$(main_window) || fail "the shortcut started no main window"
sleep 1
# The chooser's captions; each example's window is titled by its caption
# without the number.
captions=("Арифметические действия с дробями" "Умножение длинных чисел"
          "Сравнение быстродействия алгоритмов нахождения НОД" "Разложение на частное и остаток"
          "Вычисление коэффициентов Безу" "Простые множители" "Решето Эратосфена"
          "Нахождение НОД по каноническому разложению" "Генерация последовательности Фибоначчи"
          "Системы счисления" "Модулярная арифметика" "Поиск множителей методом Ферма")
before=$(xdotool search --onlyvisible --name . 2>/dev/null | sort)
for n in $(seq 12); do
    pick "$window" "$n" $([ "$n" -gt 1 ] && echo shown)
    example=
    for _ in $(seq 300); do
        example=$(comm -13 <(echo "$before") <(xdotool search --onlyvisible --name . 2>/dev/null | sort) |
                      while read -r id; do
                          xdotool getwindowname "$id"
                      done | grep -v '^Дорвенал$' | head -n 1) || true
        [ -n "$example" ] && break
        sleep 0.1
    done
    [ -n "$example" ] || { shot "no-example-$n"; fail "the pick of caption $n in the installed program started no example (no window of its showed)"; }
    [ "$example" = "${captions[n - 1]}" ] ||
        fail "the pick of caption $n showed the window \"$example\", not \"${captions[n - 1]}\""
    say "installed program, pick of caption $n: window \"$example\" shown"
    sleep 1
    shot "example-$n"
    # The example, a window of its own in front of the program's, is closed
    # as its user would close it (WM_CLOSE).
    "$wine" taskkill /IM "$n.exe" >/dev/null 2>&1 || true
    window_gone "^$example\$" 30 || fail "example $n did not end when asked to close"
done
quit "$window"
window_gone '^Дорвенал$' 30 || fail "the installed program did not end after Yes in the exit dialog"
files=$(find "$installed" -type f | wc -l)
first_page "$installed/Uninstall.exe" cancel "Удаление Дорвенал" uninstaller
"$wine" "$installed/Uninstall.exe" /S
# The uninstaller copies itself away and goes on in the background: the
# folder goes first, the shortcut and the registry keys after it.
vendor_key='HKLM\Software\Dorvenal developers'
uninstalled() {
    [ ! -e "$installed" ] && [ ! -e "$shortcut" ] &&
        ! "$wine" reg query "$uninstall_key" >/dev/null 2>&1 &&
        ! "$wine" reg query "$vendor_key" >/dev/null 2>&1
}
for _ in $(seq 60); do
    uninstalled && break
    sleep 0.5
done
[ ! -e "$installed" ] || fail "the uninstaller left $(find "$installed" | sed "s|$installed||" | head)"
[ ! -e "$shortcut" ] || fail "the uninstaller left the Start-menu shortcut"
for key in "$uninstall_key" "$vendor_key"; do
    ! "$wine" reg query "$key" >/dev/null 2>&1 || fail "the uninstaller left the registry key $key"
done
say "installer: $files files installed, all removed by the uninstaller, and its registry keys"
timed "installer under Wine"

say "installer $(du -h "$installer" | cut -f1), zip $(du -h "$zip" | cut -f1)"
say "Windows stage: $((SECONDS - stage_start)) s"
