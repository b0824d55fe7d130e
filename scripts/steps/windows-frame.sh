#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The main window's frame under Wine, as Windows itself reports it: in a Wine virtual desktop,
# where Wine draws the Windows frame, and in managed mode under openbox. In each the window's
# own rectangle (GetWindowRect, asked by a small probe, windows-frame.c) is to be 714 x 554,
# more only where the client area would then hold less than 704 x 517, the client area is to
# lie whole on the screen with "Выход" drawn, and "Выход" ends the program.
# One run in each mode is windows-frame-session.sh.
# Usage: windows-frame.sh BUILD OUT   (BUILD: the Windows build with wine-run.sh; run in the
# Wine prefix of the program's screens, with no Wine process of it left running)
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$1
out=$2
mkdir -p "$out"
export WINEDEBUG=${WINEDEBUG--all}
x86_64-w64-mingw32-gcc-posix -O2 -o "$out/frame-probe.exe" "$top/scripts/probes/windows-frame.c"

status=0
for mode in desktop managed; do
    env TOP="$top" BUILD="$build" OUT="$out" MODE="$mode" \
        xvfb-run -a -n $((100 + RANDOM % 900)) -s "-screen 0 1024x768x24" \
        bash "$top/scripts/session/windows-frame-session.sh" || status=1
    # Wine's processes keep the screen they first met.
    wineserver -w
done
[ "$status" -eq 0 ] && echo "The window's own rectangle under Wine is as wanted: $out"
exit "$status"
