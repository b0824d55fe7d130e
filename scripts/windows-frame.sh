#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The main window's frame under Wine, as Windows itself reports it: in a Wine virtual desktop,
# where Wine draws the Windows frame, and in managed mode under openbox. In each the window's
# own rectangle (GetWindowRect, asked by a small probe, windows-frame.c) is to be 714 x 554,
# more only where the client area would then hold less than 704 x 517, the client area is to
# lie whole on the screen with "Выход" drawn, and "Выход" ends the program.
# Usage: windows-frame.sh BUILD OUT   (BUILD: the Windows build with wine-run.sh; run in the
# Wine prefix of the program's screens, with no Wine process of it left running)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$1
out=$2
mkdir -p "$out"
export WINEDEBUG=${WINEDEBUG--all}
x86_64-w64-mingw32-gcc-posix -O2 -o "$out/frame-probe.exe" "$top/scripts/windows-frame.c"

session=$(mktemp)
trap 'rm -f "$session"' EXIT
cat >"$session" <<'EOF'
set -euo pipefail
source "$TOP/scripts/lib/desktop-lib.sh"
exe=$(winepath -w "$BUILD/app/vilor3.exe")
cd "$TOP/assets"
if [ "$MODE" = desktop ]; then
    "$BUILD/wine-run.sh" explorer /desktop=vilor,1024x768 "$exe" >"$OUT/$MODE.log" 2>&1 &
    program=$!
    rects=$(wine explorer /desktop=vilor,1024x768 "$(winepath -w "$OUT/frame-probe.exe")" | tr -d "\r")
    # The desktop's screen is an X window of its own; Windows' coordinates start at its corner.
    desktop=$(xdotool search --name '^vilor - Wine desktop$' | head -n1)
    read -r dx dy < <(xwininfo -id "$desktop" |
        sed -n 's/.*Absolute upper-left [XY]: *//p' | xargs)
else
    openbox >/dev/null 2>&1 &
    sleep 1
    "$BUILD/wine-run.sh" "$exe" >"$OUT/$MODE.log" 2>&1 &
    program=$!
    rects=$(wine "$(winepath -w "$OUT/frame-probe.exe")" | tr -d "\r")
    dx=0 dy=0
fi
echo "$MODE: $rects"
IFS='x+ ' read -r _ ww wh _ _ _ cw ch cx cy <<<"$rects"
ox=$((dx + cx)) oy=$((dy + cy))
read -r sw sh < <(xwininfo -root | sed -n 's/.*Width: *//p; s/.*Height: *//p' | xargs)
want_w=714 want_h=554
[ "$cw" -gt 704 ] || want_w=$((704 + ww - cw))
[ "$ch" -gt 517 ] || want_h=$((517 + wh - ch))
import -window root "$OUT/$MODE.png"
read -r pl pt pw ph < <(panel_rect sbExit)
red=$(convert "$OUT/$MODE.png" -crop "${pw}x${ph}+$pl+$pt" +repage -fuzz 25% -fill white \
    -opaque '#ff0000' -fill black +opaque white -format '%[fx:int(mean*w*h+0.5)]' info:)
status=0
fail() { echo "  FAIL  $MODE: $*"; status=1; }
[ "${ww}x$wh" = "${want_w}x$want_h" ] || fail "window ${ww}x$wh, wanted ${want_w}x$want_h"
[ "$cw" -ge 704 ] && [ "$ch" -ge 517 ] && [ "$ox" -ge 0 ] && [ "$oy" -ge 0 ] &&
    [ $((ox + cw)) -le "$sw" ] && [ $((oy + ch)) -le "$sh" ] ||
    fail "client ${cw}x$ch at $ox,$oy is not whole on the ${sw}x$sh screen"
[ "$red" -gt 20 ] || fail "\"Выход\" is not drawn: $red red pixels"
exit_by_button "$program" code || fail "\"Выход\" did not end the program"
exit "$status"
EOF

status=0
for mode in desktop managed; do
    env TOP="$top" BUILD="$build" OUT="$out" MODE="$mode" \
        xvfb-run -a -n $((100 + RANDOM % 900)) -s "-screen 0 1024x768x24" bash "$session" ||
        status=1
    # Wine's processes keep the screen they first met.
    wineserver -w
done
[ "$status" -eq 0 ] && echo "The window's own rectangle under Wine is as wanted: $out"
exit "$status"
