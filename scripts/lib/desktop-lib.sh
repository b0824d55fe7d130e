# SPDX-License-Identifier: MIT
# shellcheck shell=bash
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

# Starts the window manager COMMAND in the background and waits, 30 seconds at most, until it has
# taken the screen: its check window stands on the root window. Returns 1 where it did not.
start_window_manager()
{
    local try pid
    # One that ends before it has taken the screen (seen once on two busy cores) is started again.
    for try in 1 2; do
        "$@" >/dev/null 2>&1 &
        pid=$!
        for _ in $(seq 1 120); do
            xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.25
        done
        if kill -0 "$pid" 2>/dev/null; then
            echo "the window manager $1 has not taken the screen in 30 s"
            return 1
        fi
        echo "the window manager $1 ended before it took the screen (try $try)"
    done
    return 1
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

# The functions give their results on standard output or in the variables that their caller
# names; they take the client area's origin on the screen from ox and oy, which find_main_window
# sets for its caller.

# Prints "X Y", the screen point of the control NAME's centre, its design pixels times SCALE
# (default 1).
panel_point()
{
    local name=$1 scale=${2:-1} left top width height
    read -r left top width height <<<"${PANEL[$name]}"
    echo "$((${ox:?} + (left + width / 2) * scale)) $((${oy:?} + (top + height / 2) * scale))"
}

# Prints "LEFT TOP WIDTH HEIGHT", the control NAME's rectangle on the screen (as panel_point).
panel_rect()
{
    local name=$1 scale=${2:-1} left top width height
    read -r left top width height <<<"${PANEL[$name]}"
    echo "$((${ox:?} + left * scale)) $((${oy:?} + top * scale)) $((width * scale)) $((height * scale))"
}

# Clicks the control NAME (as panel_point).
click_control()
{
    local x y
    read -r x y < <(panel_point "$@")
    xdotool mousemove "$x" "$y" click 1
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

# find_main_window WIN X Y [SETTLE]: waits for the main window, lets the window manager settle
# it for SETTLE seconds (default 3), and sets the variables named WIN to its id and X, Y to its
# client area's origin on the screen. Returns 1 where no window opened. (Its locals begin with
# _, so that they never hide the caller's variables.)
find_main_window()
{
    local _settle=${4:-3} _id='' _geometry
    for _ in $(seq 1 240); do
        _id=$(xdotool search --name '^Демонстрация работы ВИЛОР-3$' 2>/dev/null | head -n1) || true
        [ -n "$_id" ] && break
        sleep 0.5
    done
    [ -n "$_id" ] || { echo "the window did not open"; return 1; }
    sleep "$_settle"
    _geometry=$(xwininfo -id "$_id")
    printf -v "$1" %s "$_id"
    printf -v "$2" %s "$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$_geometry")"
    printf -v "$3" %s "$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$_geometry")"
}

# exit_by_button PID CODE [SCALE]: clicks "Выход" of the main window (design pixels times SCALE,
# default 1) and waits up to 10 seconds for the program PID, a child of the caller's shell, to
# end. Sets the variable named CODE to its exit code and returns 0; where it is still running,
# kills it and returns 1. (Its locals begin with _, as find_main_window's.)
exit_by_button()
{
    local _pid=$1 _code=0
    click_control sbExit "${3:-1}"
    for _ in $(seq 1 40); do
        if ! kill -0 "$_pid" 2>/dev/null; then
            wait "$_pid" || _code=$?
            printf -v "$2" %s "$_code"
            return 0
        fi
        sleep 0.25
    done
    kill "$_pid"
    wait "$_pid" || true
    return 1
}
