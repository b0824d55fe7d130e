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

TOP=$top BUILD=$build xvfb-run -a -s "-screen 0 1024x768x24" bash "$top/scripts/session/screenshots-session.sh"
