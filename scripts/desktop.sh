# SPDX-License-Identifier: MIT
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

# Clicks "Выход" of the main window at client origin ox, oy, its design pixels times SCALE
# (default 1), and waits up to 10 seconds for the program whose pid is in program to end. Sets
# exit_code to its exit code and returns 0; where it is still running, kills it and returns 1.
exit_by_button()
{
    local scale=${1:-1}
    exit_code=
    xdotool mousemove $((ox + (648 + 26) * scale)) $((oy + (490 + 12) * scale)) click 1
    for _ in $(seq 1 40); do
        if ! kill -0 "$program" 2>/dev/null; then
            exit_code=0
            wait "$program" || exit_code=$?
            return 0
        fi
        sleep 0.25
    done
    kill "$program"
    wait "$program" || true
    return 1
}
