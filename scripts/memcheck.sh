#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the program under valgrind's memcheck on a virtual screen: start, a flight from КУР 150,
# "Выход" during it, and the end once the flight is over. Prints valgrind's summary.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/deps.sh" valgrind xvfb xauth openbox xdotool x11-utils
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$top/build" --target vilor3 -j"$(nproc)" >/dev/null
log=$(mktemp)
cat >"$log.session" <<SESSION
openbox >/dev/null 2>&1 &
sleep 1
cd "$top/assets"
valgrind --leak-check=full --errors-for-leak-kinds=definite --error-exitcode=99 \
    --log-file="$log" "$top/build/app/vilor3" &
pid=\$!
source "$top/scripts/desktop.sh"
find_main_window 15 || exit 1
click() { xdotool mousemove \$((ox + \$1)) \$((oy + \$2)) click 1; sleep 2; }
click 574 130          # into the КУР field
xdotool key ctrl+a type 150
click 657 130          # its "Установить"
click 535 460          # start the flight
click 674 502          # "Выход" while it runs
wait \$pid
echo "exit code \$?"
SESSION
xvfb-run -a -s "-screen 0 1024x768x24" bash "$log.session"
grep -E "ERROR SUMMARY|definitely lost|indirectly lost|possibly lost|Invalid" "$log" || tail -20 "$log"
cp "$log" /tmp/memcheck-full.log
rm -f "$log" "$log.session"
