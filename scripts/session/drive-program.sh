#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Drives the program on the X display under a window manager, as a user would: shoots the dial
# at rest (OUT/rest.png) and after typing into the КУР and МК fields, each applied with
# "Установить" (OUT/set.png: КУР 30 and МК 90), with the whole screen beside each
# (screen-*.png), and ends it with "Выход".
# Exits non-zero unless the program ended by it with exit code 0.
# Usage: drive-program.sh OUT COMMAND...   (run in the folder the program is to start in)
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
out=$1
shift
mkdir -p "$out"
openbox >/dev/null 2>&1 &
sleep 1
"$@" >"$out/program.log" 2>&1 &
program=$!
source "$top/scripts/lib/desktop-lib.sh"
find_main_window win ox oy

# The dial is the 507-pixel square at (8, 8) of the client area.
shoot()
{
    import -window root "$out/screen-$1"
    convert "$out/screen-$1" -crop 507x507+$((ox + 8))+$((oy + 8)) +repage "$out/$1"
}

shoot rest.png
set_field seARK 30 sbARKSet
set_field seMK 90 sbMKSet
shoot set.png
declare exit_code
if ! exit_by_button "$program" exit_code; then
    echo "$*: \"Выход\" did not end the program"
    exit 1
fi
if [ "$exit_code" -ne 0 ]; then
    echo "$*: ended with exit code $exit_code"
    exit 1
fi
