#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The run of check-deb.sh, on the virtual screen that it starts: under openbox, the installed
# program started as its desktop entry does (EXEC_LINE in PATH_LINE, through RUNNER where the
# package is of another architecture); writes the client area's origin to WORK/origin and a
# screenshot to WORK/screen.png, and ends the program with its own "Выход" button.
# RUNNER is the caller's; win and code are set by find_main_window and exit_by_button.
# shellcheck disable=SC2153,SC2154
set -u
openbox >/dev/null 2>&1 &
sleep 1
read -r -a runner <<<"$RUNNER"
(cd "$PATH_LINE" && exec "${runner[@]}" "$(command -v "$EXEC_LINE")") >"$WORK/program.log" 2>&1 &
program=$!
# shellcheck source=scripts/lib/desktop-lib.sh
source "$TOP/scripts/lib/desktop-lib.sh"
if ! find_main_window win ox oy; then
    kill "$program"
    exit 1
fi
echo "$ox $oy" >"$WORK/origin"
xwininfo -id "$win" | grep -E 'Width|Height'
import -window root "$WORK/screen.png"
if ! exit_by_button "$program" code; then
    echo "the program did not end on Выход"
    exit 1
fi
echo "program exit code $code"
[ "$code" -eq 0 ]
