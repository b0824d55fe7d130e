# SPDX-License-Identifier: MIT
# Shell library of the scripts that drive the program on a virtual screen; sourced by them, never
# run. It holds the one table of where the panel's controls stand in the main window.

# Exits with 77, the code by which CTest counts a test as skipped, where a command is missing.
need_tools()
{
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
    done
}

# The controls that the scripts click or look at: left, top, width and height in the client area,
# in design pixels (96 per inch).
declare -A PANEL=(
    [seMK]="554 18 49 22"
    [sbMKSet]="605 17 96 25"
    [seARK]="559 119 53 22"
    [sbARKSet]="614 118 87 25"
    [sbFlight]="522 447 26 26"
    [sbAbout]="520 490 52 25"
    [sbZero]="572 490 75 25"
    [sbExit]="648 490 53 25"
)

# Sets px, py to the screen point of the control NAME's centre, the client area's origin being
# ox, oy and the design pixels times SCALE (default 1).
panel_point()
{
    local name=$1 scale=${2:-1} left top width height
    read -r left top width height <<<"${PANEL[$name]}"
    px=$((ox + (left + width / 2) * scale))
    py=$((oy + (top + height / 2) * scale))
}

# Sets pl, pt, pw, ph to the control NAME's rectangle on the screen (as panel_point).
panel_rect()
{
    local name=$1 scale=${2:-1} left top width height
    read -r left top width height <<<"${PANEL[$name]}"
    pl=$((ox + left * scale))
    pt=$((oy + top * scale))
    pw=$((width * scale))
    ph=$((height * scale))
}

# Clicks the control NAME (as panel_point).
click_control()
{
    panel_point "$@"
    xdotool mousemove "$px" "$py" click 1
}

# Clicks the control NAME; the mouse then leaves the window, so that no flat button shows the
# edge it has under the mouse in a screenshot.
click_and_leave()
{
    click_control "$1"
    sleep 0.3
    xdotool mousemove 0 0
    sleep 1
}

# Types VALUE into the numeric field FIELD, all its text replaced, and presses the "Установить"
# button SET.
set_field()
{
    click_and_leave "$1"
    xdotool key ctrl+a
    xdotool type --delay 100 "$2"
    click_and_leave "$3"
}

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

# Clicks "Выход" of the main window (design pixels times SCALE, default 1) and waits up to 10
# seconds for the program whose pid is in program to end. Sets exit_code to its exit code and
# returns 0; where it is still running, kills it and returns 1.
exit_by_button()
{
    exit_code=
    click_control sbExit "${1:-1}"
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
