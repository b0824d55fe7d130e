# Shell functions for the scripts that drive the program on a virtual screen; sourced by them.

# Waits for the main window, lets the window manager settle it for SETTLE seconds (default 3),
# and sets win to its id and ox, oy to its client area's origin on the screen.
find_main_window()
{
    local settle=${1:-3} geometry
    win=
    for _ in $(seq 1 240); do
        win=$(xdotool search --name '^Демонстрация работы ВИЛОР-3$' 2>/dev/null | head -n1) || true
        [ -n "$win" ] && break
        sleep 0.5
    done
    [ -n "$win" ] || { echo "the window did not open"; return 1; }
    sleep "$settle"
    geometry=$(xwininfo -id "$win")
    ox=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$geometry")
    oy=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$geometry")
}
