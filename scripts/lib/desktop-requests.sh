# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# The state requests in a row that desktops.sh sends an X11 window, as another program would;
# sourced by its session, never run. Uses the session's win, measure, imposed_states and check.
# shellcheck disable=SC2154 # win and outer are the session's, set by find_main_window and measure

# REQUESTS maximise requests in a row, then REQUESTS full-screen requests, each a _NET_WM_STATE
# client message that adds the state, 1 to 3 seconds apart. After each the state is to be gone
# and the outer size and position as they were: undone by the program where the window manager
# took the request (the state appeared in the window's list, or the window manager allows the
# action), and said so where it refused it, as openbox and metacity refuse to maximise a window
# of one size.
state_requests()
{
    local spy before i state atom action allowed gap seen left answer
    spy=$(mktemp)
    xprop -spy -id "$win" _NET_WM_STATE >"$spy" 2>&1 &
    local spying=$!
    measure
    before=$outer
    allowed=$(xprop -id "$win" _NET_WM_ALLOWED_ACTIONS)
    for state in maximized_vert,maximized_horz fullscreen; do
        atom=$(tr '[:lower:]' '[:upper:]' <<<"${state%%,*}")
        action=${atom/MAXIMIZED/MAXIMIZE}
        for ((i = 1; i <= REQUESTS; i++)); do
            gap=$((1 + (i - 1) % 3))
            seen=$(wc -l <"$spy")
            wmctrl -i -r "$win" -b add,$state
            sleep "$gap"
            measure
            left=$(imposed_states)
            answer="refused by the window manager"
            if grep -q "_NET_WM_ACTION_$action" <<<"$allowed" ||
                tail -n +$((seen + 1)) "$spy" | grep -q "_NET_WM_STATE_$atom"; then
                answer="taken, undone"
                trips=$((trips + 1))
            fi
            [ -z "$left" ] || answer="${answer%, undone}, NOT undone, $left left"
            check "${state%%_*} request $i of a row, $gap s: $answer, outer $outer, was $before" \
                "$([ -z "$left" ] && [ "$outer" = "$before" ] && echo yes)"
            # Left as it is, the next request would find the state there.
            [ -z "$left" ] || { wmctrl -i -r "$win" -b remove,$state; sleep 2; }
        done
    done
    kill "$spying"
    rm -f "$spy"
}
