#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The run of memcheck.sh, on the virtual screen that it starts: under openbox, the program built
# in TOP/build under valgrind's memcheck, its log into LOG; a flight from КУР 150, "Выход" while
# it runs, and the end once the flight is over. Prints the program's exit code.
set -u
openbox >/dev/null 2>&1 &
sleep 1
cd "$TOP/assets" || exit 1
valgrind --leak-check=full --errors-for-leak-kinds=definite --error-exitcode=99 \
    --log-file="$LOG" "$TOP/build/app/vilor3" &
program=$!
# shellcheck source=scripts/lib/desktop-lib.sh
source "$TOP/scripts/lib/desktop-lib.sh"
find_main_window win ox oy 15 || exit 1
click()
{
    click_control "$1"
    sleep 2
}
click seARK
xdotool key ctrl+a type 150
click sbARKSet
click sbFlight
click sbExit # while the flight runs
wait "$program"
echo "exit code $?"
