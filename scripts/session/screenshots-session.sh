#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The run of screenshots.sh, on the virtual screen that it starts: under openbox, the program
# from BUILD beside the dial images of TOP, shot with its frame into TOP/docs at rest, at МК 90
# with КУР 300, and during a flight.
set -euo pipefail
openbox >/dev/null 2>&1 &
sleep 1
cd "$TOP/assets"
"$BUILD/app/vilor3" >/dev/null 2>&1 &
program=$!
trap 'kill "$program" 2>/dev/null || true' EXIT
# shellcheck source=scripts/lib/desktop-lib.sh
source "$TOP/scripts/lib/desktop-lib.sh"
find_main_window win ox oy
# shellcheck disable=SC2154 # win is set by find_main_window
shot()
{
    import -frame -window "$win" "$TOP/docs/$1" && echo "docs/$1"
}
shot main-window.png
set_field seARK 30 sbARKSet
set_field seMK 90 sbMKSet
shot heading-90.png
click_control sbFlight
xdotool mousemove 0 0
sleep 2
shot flight.png
