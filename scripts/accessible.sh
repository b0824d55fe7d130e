#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Drives the program through the accessibility bus (AT-SPI), as a screen reader would, on a
# virtual screen: lists the actions of the flight buttons, a caption button, the radio group's
# items and the About window, runs them and checks what follows; ends with "Выход".
# Usage: accessible.sh [BUILD_DIR]   (default: build; vilor3 is built there first)
# Exits non-zero if any check failed.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$top/build}")

# Only this script needs them, so they are installed here and not listed in packages.txt.
bash "$top/scripts/deps.sh" xvfb xauth dbus at-spi2-core python3-pyatspi

[ -f "$build/CMakeCache.txt" ] || cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --target vilor3 -j2


export TOP="$top" BUILD="$build"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb
xvfb-run -a -s "-screen 0 1024x768x24" dbus-run-session -- bash "$top/scripts/session/accessible-session.sh" 2>&1 |
    grep -v -e 'fd limit' -e 'XDG_RUNTIME_DIR' -e '^dbus-daemon' -e 'SpiRegistry'
