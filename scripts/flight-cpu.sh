#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Measures the processor time a whole flight costs: КУР 1 to 179, 178 steps at the flight's
# pace, on a virtual screen. Prints the wall and CPU seconds of the flight alone.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/deps.sh" xvfb xauth openbox xdotool x11-utils bc
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$top/build" --target vilor3 -j"$(nproc)" >/dev/null
TOP=$top xvfb-run -a -s "-screen 0 1024x768x24" bash "$top/scripts/session/flight-cpu-session.sh"
