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
TOP=$top LOG=$log xvfb-run -a -s "-screen 0 1024x768x24" \
    bash "$top/scripts/session/memcheck-session.sh"
grep -E "ERROR SUMMARY|definitely lost|indirectly lost|possibly lost|Invalid" "$log" || tail -20 "$log"
echo "valgrind's log: $log"
