#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the README's screenshots in docs/: the program at rest, at МК 90 with КУР 300, and
# during a flight, each driven with xdotool under Xvfb and openbox and cropped to the window.
# Usage: screenshots.sh [BUILD_DIR]   (default: build; vilor3 is built there first)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$top/build}")

# Only this script needs them, so they are installed here and not listed in packages.txt.
bash "$top/scripts/deps.sh" xvfb xauth openbox x11-utils xdotool imagemagick

[ -f "$build/CMakeCache.txt" ] || cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --target vilor3 -j2

session=$(mktemp)
trap 'rm -f "$session"' EXIT
cat >"$session" <<'EOF'
set -euo pipefail
openbox >/dev/null 2>&1 &
sleep 1
cd "$TOP/assets"
"$BUILD/app/vilor3" >/dev/null 2>&1 &
program=$!
trap 'kill "$program" 2>/dev/null || true' EXIT
source "$TOP/scripts/lib/desktop-lib.sh"
find_main_window win ox oy
shot() { import -frame -window "$win" "$TOP/docs/$1" && echo "docs/$1"; }
shot main-window.png
set_field seARK 30 sbARKSet
set_field seMK 90 sbMKSet
shot heading-90.png
click_control sbFlight
xdotool mousemove 0 0
sleep 2
shot flight.png
EOF
TOP=$top BUILD=$build xvfb-run -a -s "-screen 0 1024x768x24" bash "$session"
