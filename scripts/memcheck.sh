#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the program under valgrind's memcheck on a virtual screen: start, a flight from КУР 150,
# "Выход" during it, and the end once the flight is over. Prints valgrind's summary and where its
# whole log was kept.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/deps.sh" valgrind xvfb xauth openbox xdotool x11-utils
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$top/build" --target vilor3 -j"$(nproc)" >/dev/null
log=$(mktemp --suffix=.memcheck.log)
session=$(mktemp)
trap 'rm -f "$session"' EXIT
cat >"$session" <<'EOF'
openbox >/dev/null 2>&1 &
sleep 1
cd "$TOP/assets"
valgrind --leak-check=full --errors-for-leak-kinds=definite --error-exitcode=99 \
    --log-file="$LOG" "$TOP/build/app/vilor3" &
program=$!
source "$TOP/scripts/lib/desktop-lib.sh"
find_main_window win ox oy 15 || exit 1
click() { click_control "$1"; sleep 2; }
click seARK
xdotool key ctrl+a type 150
click sbARKSet
click sbFlight
click sbExit           # while the flight runs
wait "$program"
echo "exit code $?"
EOF
TOP=$top LOG=$log xvfb-run -a -s "-screen 0 1024x768x24" bash "$session"
grep -E "ERROR SUMMARY|definitely lost|indirectly lost|possibly lost|Invalid" "$log" || tail -20 "$log"
echo "valgrind's log: $log"
