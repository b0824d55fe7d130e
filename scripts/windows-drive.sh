#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Drives the program on the X display under a window manager, as a user would: shoots the dial
# at rest (OUT/rest.png) and after typing into the КУР and МК fields, each applied with
# "Установить" (OUT/set.png: КУР 300, the 30 typed before the field's 0, and МК 90, as in the
# README's picture), with the whole screen beside each (screen-*.png), and ends it with "Выход".
# Exits non-zero unless the program ended by it with exit code 0.
# Usage: windows-drive.sh OUT COMMAND...   (run in the folder the program is to start in)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=$1
shift
mkdir -p "$out"
openbox >/dev/null 2>&1 &
sleep 1
"$@" >"$out/program.log" 2>&1 &
program=$!
source "$top/scripts/desktop.sh"
find_main_window

# A click at a point of the client area; the mouse then leaves the window, so that no flat
# button shows the edge it has under the mouse.
click()
{
    xdotool mousemove $((ox + $1)) $((oy + $2)) click 1
    sleep 0.3
    xdotool mousemove 0 0
    sleep 1
}
# Types a value into the numeric field at a client point and presses "Установить" at another.
set_field()
{
    click "$1" "$2"
    xdotool key ctrl+a
    xdotool type --delay 100 "$3"
    click "$4" "$5"
}
# The dial is the 507-pixel square at (8, 8) of the client area.
shoot()
{
    import -window root "$out/screen-$1"
    convert "$out/screen-$1" -crop 507x507+$((ox + 8))+$((oy + 8)) +repage "$out/$1"
}

shoot rest.png
set_field $((518 + 41 + 15)) $((97 + 22 + 11)) 30 $((518 + 96 + 43)) $((97 + 21 + 12))
set_field $((518 + 36 + 15)) $((-4 + 22 + 11)) 90 $((518 + 87 + 48)) $((-4 + 21 + 12))
shoot set.png
if ! exit_by_button; then
    echo "$*: \"Выход\" did not end the program"
    exit 1
fi
if [ "$exit_code" -ne 0 ]; then
    echo "$*: ended with exit code $exit_code"
    exit 1
fi
