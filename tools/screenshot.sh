#!/usr/bin/env bash
# Takes the screenshot the README shows: starts the program on a virtual X
# display, opens the examples chooser (menu "Показать все примеры"), drops its
# list down and saves the window as a PNG.
#   [SCALE=1.5] tools/screenshot.sh [program] [output.png]
# Defaults: build/dorvenal and docs/screenshot.png. SCALE runs the program
# with QT_SCALE_FACTOR at that scale (the picture is then that much larger).
# Installs Xvfb, xdotool and ImageMagick from Debian when they are missing.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
program=$(realpath "${1:-$here/build/dorvenal}")
output=$(realpath -m "${2:-$here/docs/screenshot.png}")

need=()
command -v Xvfb >/dev/null || need+=(xvfb)
command -v xdotool >/dev/null || need+=(xdotool)
command -v import >/dev/null || need+=(imagemagick)
if [ ${#need[@]} -gt 0 ]; then
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${need[@]}"
fi
[ -x "$program" ] || { echo "screenshot: no program at $program (build it first)" >&2; exit 1; }

# A free display number.
display=91
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
    display=$((display + 1))
done
scale=${SCALE:-1}
# Room for the window at 200 % and more.
Xvfb ":$display" -screen 0 2560x1600x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
app=
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY=":$display"
for _ in $(seq 50); do
    xdotool getmouselocation >/dev/null 2>&1 && break
    sleep 0.1
done

# The program starts examples from its own folder; run it there.
(cd "$(dirname "$program")" && exec env -u QT_QPA_PLATFORM QT_SCALE_FACTOR="$scale" "$program") &
app=$!
window=$(xdotool search --sync --onlyvisible --name '^Дорвенал$' | head -n 1)
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")" # X, Y, WIDTH, HEIGHT

# The first command of the menu bar, then the chooser's drop-down arrow. The
# chooser stands at 16,0 of the area below the menu bar, 257 x 21 pixels;
# the menu bar's height is the window's height less that area's 515. All in
# logical pixels, which the window has SCALE device pixels for.
px() { awk -v v="$1" -v s="$scale" 'BEGIN { printf "%d", v * s }'; }
menu=$(awk -v h="$HEIGHT" -v s="$scale" 'BEGIN { printf "%d", h / s - 515 }')
xdotool mousemove --window "$window" "$(px 40)" "$(px $((menu / 2)))" click 1
sleep 0.5
xdotool mousemove --window "$window" "$(px $((16 + 257 - 8)))" "$(px $((menu + 10)))" click 1
sleep 0.8
# Leave the pointer over the third caption, so that the list shows a highlight.
xdotool mousemove --window "$window" "$(px 120)" "$(px $((menu + 21 + 2 * 13 + 6)))"
sleep 0.5

mkdir -p "$(dirname "$output")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$output"
echo "screenshot: $output"
