#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# One run of windows-frame.sh, on the virtual screen that it starts: the Windows program of BUILD
# under Wine, in MODE "desktop" (a Wine virtual desktop) or "managed" (under openbox), beside the
# dial images of TOP; the probe OUT/frame-probe.exe asks Windows for the window's rectangles.
# Checks the window's own rectangle and that it stands centred, that the client area lies whole
# on the screen with "Выход" drawn, and that "Выход" ends the program; the screenshot and the log
# go into OUT.
set -euo pipefail
# shellcheck source=scripts/lib/desktop-lib.sh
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
    start_window_manager openbox
    "$BUILD/wine-run.sh" "$exe" >"$OUT/$MODE.log" 2>&1 &
    program=$!
    rects=$(wine "$(winepath -w "$OUT/frame-probe.exe")" | tr -d "\r")
    dx=0 dy=0
fi
echo "$MODE: $rects"
IFS='x+ ' read -r _ ww wh wx wy _ cw ch cx cy <<<"$rects"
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
fail()
{
    echo "  FAIL  $MODE: $*"
    status=1
}
[ "${ww}x$wh" = "${want_w}x$want_h" ] || fail "window ${ww}x$wh, wanted ${want_w}x$want_h"
# Centred on the screen with its outer size, as Windows counts it.
place=$(((sw - ww) / 2)),$(((sh - wh) / 2))
[ "$wx,$wy" = "$place" ] || fail "window at $wx,$wy, wanted at $place"
if ! { [ "$cw" -ge 704 ] && [ "$ch" -ge 517 ] && [ "$ox" -ge 0 ] && [ "$oy" -ge 0 ] &&
    [ $((ox + cw)) -le "$sw" ] && [ $((oy + ch)) -le "$sh" ]; }; then
    fail "client ${cw}x$ch at $ox,$oy is not whole on the ${sw}x$sh screen"
fi
[ "$red" -gt 20 ] || fail "\"Выход\" is not drawn: $red red pixels"
exit_by_button "$program" code || fail "\"Выход\" did not end the program"
exit "$status"
