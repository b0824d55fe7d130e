#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# One desktop's run of desktops.sh, on the virtual screen that desktops.sh starts for it: starts
# the window manager named by DESKTOP (openbox, metacity, fluxbox, weston, no-wm, scale-2 or
# dark), the program from BUILD beside the dial images of TOP, and checks it from outside,
# screenshots and logs into SHOTS; appends "DESKTOP CHECKS FAILURES ROUND_TRIPS" to
# SHOTS/figures. Exits non-zero if any check failed.
set -euo pipefail
# shellcheck source=scripts/lib/desktop-lib.sh
source "$TOP/scripts/lib/desktop-lib.sh"
# shellcheck source=scripts/lib/desktop-requests.sh
source "$TOP/scripts/lib/desktop-requests.sh"
s=${QT_SCALE_FACTOR:-1}
failed=0 checks=0 failures=0 trips=0
declare win ox oy # the main window and its client area's origin, as find_main_window sets them
check()
{
    checks=$((checks + 1))
    if [ "$2" = yes ]; then echo "  ok    $1"; else
        echo "  FAIL  $1"
        failed=1
        failures=$((failures + 1))
    fi
}
# Pixels of a colour within fuzz in a rectangle of an image: count IMAGE X Y W H COLOUR.
count()
{
    convert "$1" -crop "$4x$5+$2+$3" +repage -fuzz 25% -fill white -opaque "$6" \
        -fill black +opaque white -format '%[fx:int(mean*w*h+0.5)]' info:
}
# Distinct colours in a rectangle: colours IMAGE X Y W H.
colours()
{
    convert "$1" -crop "$4x$5+$2+$3" +repage -format '%k' info:
}
# The checks of the window drawn at client origin ox, oy in SHOT (design pixels times s).
check_drawing()
{
    local shot=$1
    local drawn=yes name colour pl pt pw ph
    for name in sbExit:'#ff0000' sbZero:'#0000ff' sbAbout:'#808000'; do
        colour=${name#*:}
        read -r pl pt pw ph < <(panel_rect "${name%%:*}" "$s")
        [ "$(count "$shot" "$pl" "$pt" "$pw" "$ph" "$colour")" -gt $((20 * s * s)) ] || drawn=no
    done
    check "bottom buttons drawn: red \"Выход\", blue \"Обнулить\", olive \"About\"" "$drawn"
    check "dial drawn: $(colours "$shot" $((ox + 8 * s)) $((oy + 8 * s)) $((500 * s)) $((500 * s))) colours" \
        "$([ "$(colours "$shot" $((ox + 8 * s)) $((oy + 8 * s)) $((500 * s)) $((500 * s)))" -gt 200 ] && echo yes)"
    # The face beside the readouts, a button face, the field's box: light whatever the palette.
    check "light face: $(convert "$shot" -format "%[pixel:p{$((ox + 600 * s)),$((oy + 430 * s))}]" info:)" \
        "$([ "$(count "$shot" $((ox + 598 * s)) $((oy + 428 * s)) 4 4 '#efefef')" -eq 16 ] && echo yes)"
}
# Clicks "Выход" and checks that the program ends with exit code 0.
click_exit()
{
    local code
    exit_by_button "$program" code "$s" || code="none, it was still running"
    check "\"Выход\" ends it with exit code $code" "$([ "$code" = 0 ] && echo yes)"
}
# xwininfo's client geometry and the window manager's frame of the main window; outer is its
# outer size and position.
measure()
{
    local info extents
    info=$(xwininfo -id "$win")
    ox=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
    oy=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
    cw=$(sed -n 's/.*Width: *//p' <<<"$info")
    ch=$(sed -n 's/.*Height: *//p' <<<"$info")
    extents=$(xprop -id "$win" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')
    IFS=, read -r fl fr ft fb <<<"${extents:-0,0,0,0}"
    ow=$((cw + fl + fr))
    oh=$((ch + ft + fb))
    outer="${ow}x${oh}+$((ox - fl))+$((oy - ft))"
}
# The window manager's maximised and full-screen states of the main window, if any.
imposed_states()
{
    xprop -id "$win" _NET_WM_STATE | grep -o -e MAXIMIZED_VERT -e MAXIMIZED_HORZ -e FULLSCREEN |
        tr '\n' ' ' || true
}
# Waits until the main window's geometry and states have held for half a second, 10 seconds at
# most.
settle()
{
    local last='' now
    for _ in $(seq 1 20); do
        sleep 0.5
        measure
        now="$outer ${cw}x${ch} $(imposed_states)"
        [ "$now" = "$last" ] && return 0
        last=$now
    done
}
# ROUND_TRIPS maximise and full-screen round trips in turn through the window manager, each
# undone by the program itself; after each the outer size and position must be as before, and
# the title bar on the screen of SW x SH.
round_trips()
{
    local sw=$1 sh=$2 before i state left
    measure
    before=$outer
    for ((i = 1; i <= ROUND_TRIPS; i++)); do
        for state in maximized_vert,maximized_horz fullscreen; do
            wmctrl -i -r "$win" -b add,$state
            settle
            left=$(imposed_states)
            # Left as it is, the next round trip would measure the state's size.
            [ -z "$left" ] || { wmctrl -i -r "$win" -b remove,$state; settle; }
            trips=$((trips + 1))
            check "${state%%_*} $i: undone${left:+ NOT, $left left}, outer $outer, was $before" "$(
                [ -z "$left" ] && [ "$outer" = "$before" ] && [ $((oy - ft)) -ge 0 ] &&
                    [ $((oy - ft)) -lt "$sh" ] && [ $((ox - fl + ow)) -gt 0 ] &&
                    [ $((ox - fl)) -lt "$sw" ] && echo yes)"
        done
    done
}
x11_run()
{
    local name=$1 sw sh
    cd "$TOP/assets"
    "$BUILD/app/vilor3" >"$SHOTS/$name.log" 2>&1 &
    program=$!
    find_main_window win ox oy
    measure
    read -r sw sh < <(xwininfo -root | sed -n 's/.*Width: *//p; s/.*Height: *//p' | xargs)
    echo "$name: client ${cw}x${ch} at $ox,$oy, frame $fl,$fr,$ft,$fb, outer ${ow}x${oh}"
    local want_w=$((714 * s)) want_h=$((554 * s))
    [ $((cw)) -gt $((704 * s)) ] || want_w=$((704 * s + fl + fr))
    [ $((ch)) -gt $((517 * s)) ] || want_h=$((517 * s + ft + fb))
    # Scaled, Qt rounds the frame to whole logical pixels: the outer size may miss by one.
    check "outer ${ow}x${oh}, wanted ${want_w}x${want_h} (714 x 554, more only under a thick frame)" \
        "$([ $((ow - want_w)) -ge $((-s)) ] && [ $((ow - want_w)) -le "$s" ] &&
            [ $((oh - want_h)) -ge $((-s)) ] && [ $((oh - want_h)) -le "$s" ] && echo yes)"
    check "whole panel on the screen: client ${cw}x${ch} >= $((704 * s))x$((517 * s)), inside ${sw}x${sh}" \
        "$([ "$cw" -ge $((704 * s)) ] && [ "$ch" -ge $((517 * s)) ] && [ "$ox" -ge 0 ] && [ "$oy" -ge 0 ] &&
            [ $((ox + cw)) -le "$sw" ] && [ $((oy + ch)) -le "$sh" ] && echo yes)"
    xdotool mousemove 0 0
    sleep 1
    import -window root "$SHOTS/$name.png"
    check_drawing "$SHOTS/$name.png"
    if [ -n "${DARK:-}" ]; then
        # The field's context menu is a window of the platform's own, in the desktop's palette;
        # it opens at the pointer.
        local mx my
        read -r mx my < <(panel_point seMK "$s")
        xdotool mousemove "$mx" "$my" click 3
        sleep 1
        import -window root "$SHOTS/$name-menu.png"
        local grey
        grey=$(convert "$SHOTS/$name-menu.png" -crop "100x60+$((mx + 10))+$((my + 10))" +repage \
            -colorspace Gray -format '%[fx:mean]' info:)
        check "the desktop's dark palette reaches Qt: its menu is drawn dark (grey $grey)" \
            "$(awk -v g="$grey" 'BEGIN { if (g < 0.5) print "yes" }')"
        xdotool key Escape
        sleep 0.5
    fi
    # Another program's resize: undone.
    local before="${cw}x${ch}+$ox+$oy"
    xdotool windowsize "$win" $((900 * s)) $((700 * s))
    # The resize has come by then, which a window already back at its size cannot tell; then
    # until the program has undone it, 10 seconds more at most.
    sleep 1.5
    for _ in $(seq 1 40); do
        measure
        [ "${cw}x${ch}+$ox+$oy" = "$before" ] && break
        sleep 0.25
    done
    check "a resize to $((900 * s))x$((700 * s)) is undone: ${cw}x${ch}+$ox+$oy, was $before" \
        "$([ "${cw}x${ch}+$ox+$oy" = "$before" ] && echo yes)"
    case "$name" in openbox | metacity | fluxbox) state_requests ;; esac
    [ "$name" = no-wm ] || round_trips "$sw" "$sh"
    xdotool mousemove 0 0
    sleep 0.5
    import -window root "$SHOTS/$name-after.png"
    click_exit
}
# Weston places windows itself and Xvfb sees only its output, so the window is found by its
# pixels: everything that is not the plain background, where the pointer, kept in the top left
# corner, is painted over.
wayland_run()
{
    local name=$1 box ww wh wx wy
    XDG_RUNTIME_DIR=$(mktemp -d)
    export XDG_RUNTIME_DIR
    chmod 700 "$XDG_RUNTIME_DIR"
    printf '[core]\nidle-time=0\n[shell]\nbackground-color=0xff204060\npanel-position=none\n' \
        >"$XDG_RUNTIME_DIR/weston.ini"
    weston --backend=x11-backend.so --width=1000 --height=760 --socket=wayland-vilor \
        --config="$XDG_RUNTIME_DIR/weston.ini" >"$SHOTS/$name-weston.log" 2>&1 &
    local compositor=$!
    for _ in $(seq 1 40); do [ -S "$XDG_RUNTIME_DIR/wayland-vilor" ] && break; sleep 0.25; done
    sleep 1
    cd "$TOP/assets"
    WAYLAND_DISPLAY=wayland-vilor QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client \
        "$BUILD/app/vilor3" >"$SHOTS/$name.log" 2>&1 &
    program=$!
    xdotool mousemove 0 0
    bbox()
    {
        import -window root -crop 1000x760+0+0 +repage "$1"
        box=$(convert "$1" -fill '#204060' -draw 'rectangle 0,0 40,40' -bordercolor '#204060' \
            -border 1 -fuzz 3% -format '%@' info:)
        IFS='x+' read -r ww wh wx wy <<<"$box"
        wx=$((wx - 1))
        wy=$((wy - 1))
    }
    for _ in $(seq 1 40); do
        sleep 0.5
        bbox "$SHOTS/$name.png"
        [ "$ww" -gt 600 ] && break
    done
    sleep 2
    bbox "$SHOTS/$name.png"
    echo "$name: window ${ww}x${wh} at $wx,$wy"
    # Qt's own title bar is 30 pixels high, its border 3 wide.
    ox=$((wx + 3))
    oy=$((wy + 30))
    check "outer ${ww}x${wh} (714 x 554)" "$([ "$ww" -eq 714 ] && [ "$wh" -eq 554 ] && echo yes)"
    check_drawing "$SHOTS/$name.png"
    # The splash's frame callback came before its surface went: the compositor did show it.
    check "the splash was presented before it was hidden" "$(
        awk '/xdg_toplevel@[0-9]+\.destroy/ { exit } /wl_callback@[0-9]+\.done/ { ok = 1 } END { if (ok) print "yes" }' \
            "$SHOTS/$name.log")"
    # The window's own title bar: minimise and close, and nothing where a third button would
    # stand to their left; the window under the pointer there stays running and in place.
    local before="${ww}x${wh}+$wx+$wy" third
    import -window root -crop "${ww}x30+$wx+$wy" +repage "$SHOTS/$name-title-bar.png"
    third=$(colours "$SHOTS/$name-title-bar.png" $((ww - 72)) 6 18 18)
    xdotool mousemove $((wx + ww - 63)) $((wy + 15)) click 1
    sleep 2
    xdotool mousemove 0 0
    sleep 0.5
    bbox "$SHOTS/$name-after-title-bar.png"
    check "no maximise button: $third colour(s) where a third button would stand; a click there leaves it running and in place: ${ww}x${wh}+$wx+$wy, was $before" \
        "$([ "$third" -eq 1 ] && kill -0 "$program" 2>/dev/null && [ "${ww}x${wh}+$wx+$wy" = "$before" ] && echo yes)"
    # weston's own bindings, keys into its window under the pointer: the compositor gives the
    # window its output's size, which it must take until it has undone the state.
    local i key given
    for ((i = 1; i <= ROUND_TRIPS; i++)); do
        for key in super+shift+m super+shift+f; do
            given=$(grep -c 'xdg_toplevel@[0-9]*\.configure(1000, 760' "$SHOTS/$name.log" || true)
            xdotool key "$key"
            sleep 2
            bbox "$SHOTS/$name-after-$key.png"
            trips=$((trips + 1))
            check "weston's $key $i: given the output's size, running, ${ww}x${wh}+$wx+$wy, was $before" \
                "$([ "$(grep -c 'xdg_toplevel@[0-9]*\.configure(1000, 760' "$SHOTS/$name.log")" -gt "$given" ] &&
                    kill -0 "$program" 2>/dev/null && [ "${ww}x${wh}+$wx+$wy" = "$before" ] && echo yes)"
        done
    done
    click_exit
    kill "$compositor"
}
case "$DESKTOP" in
openbox | scale-2 | dark) start_window_manager openbox ;;
metacity) start_window_manager metacity --replace ;;
fluxbox) start_window_manager fluxbox ;;
esac
if [ "$DESKTOP" = weston ]; then wayland_run "$DESKTOP"; else x11_run "$DESKTOP"; fi
echo "$DESKTOP $checks $failures $trips" >>"$SHOTS/figures"
exit "$failed"
