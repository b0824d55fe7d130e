#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The run of flight-cpu.sh, on the virtual screen that it starts: under openbox, the program built
# in TOP/build beside the dial images, КУР set to 1, then a flight to 179; prints the wall and the
# processor seconds that the program took while it flew.
set -u
openbox >/dev/null 2>&1 &
sleep 1
cd "$TOP/assets" || exit 1
"$TOP/build/app/vilor3" &
pid=$!
# shellcheck source=scripts/lib/desktop-lib.sh
source "$TOP/scripts/lib/desktop-lib.sh"
find_main_window win ox oy 2 || exit 1
# The program's user and system time, in clock ticks.
cpu()
{
    awk '{print $14 + $15}' "/proc/$pid/stat"
}
click_control seARK
sleep 0.5
xdotool key ctrl+a type 1
sleep 0.5
click_control sbARKSet
sleep 1
ticks=$(getconf CLK_TCK)
before=$(cpu)
start=$(date +%s.%N)
click_control sbFlight
# 178 steps at the pace take about 9 s; the measurement spans 10 s.
sleep 10
after=$(cpu)
end=$(date +%s.%N)
echo "wall $(echo "$end - $start" | bc) s, cpu $(echo "scale=2; ($after - $before) / $ticks" | bc) s"
kill "$pid"
