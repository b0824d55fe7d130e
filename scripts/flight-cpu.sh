#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Measures the processor time a whole flight costs: КУР 1 to 179, 178 steps at the flight's
# pace, on a virtual screen. Prints the wall and CPU seconds of the flight alone.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/deps.sh" xvfb xauth openbox xdotool x11-utils bc
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$top/build" --target vilor3 -j"$(nproc)" >/dev/null
session=$(mktemp)
trap 'rm -f "$session"' EXIT
cat >"$session" <<'EOF'
openbox >/dev/null 2>&1 &
sleep 1
cd "$TOP/assets"
"$TOP/build/app/vilor3" &
pid=$!
source "$TOP/scripts/lib/desktop-lib.sh"
find_main_window win ox oy 2 || exit 1
cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
click_control seARK; sleep 0.5
xdotool key ctrl+a type 1; sleep 0.5
click_control sbARKSet; sleep 1
ticks=$(getconf CLK_TCK)
before=$(cpu); start=$(date +%s.%N)
click_control sbFlight
# 178 steps at the pace take about 9 s; the measurement spans 10 s.
sleep 10
after=$(cpu); end=$(date +%s.%N)
echo "wall $(echo "$end - $start" | bc) s, cpu $(echo "scale=2; ($after - $before) / $ticks" | bc) s"
kill "$pid"
EOF
TOP=$top xvfb-run -a -s "-screen 0 1024x768x24" bash "$session"
