#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The benchmark of the Windows build under Wine, offscreen and with the windows platform on a
# virtual screen of its own, in short runs: prints its report and its ratios, judges nothing.
#   windows-bench.sh BUILD    BUILD: the cross-built tree (with wine-run.sh); WINEPREFIX set
set -euo pipefail
build=$1
[ -f "$build/bench/dial_bench.exe" ] || { echo "No dial_bench.exe in $build/bench: benchmark skipped"; exit 0; }
echo "dial_bench.exe under Wine:"
# Wine's processes keep the screen they first met: none may be left from before.
wineserver -w
xvfb-run -a -s "-screen 0 1024x768x24" "$build/wine-run.sh" "$build/bench/dial_bench.exe" \
    --benchmark_filter='BM_Turn/|BM_CopyLayer|BM_TurnQPainter|BM_TurnLayers|BM_PumpClock|BM_ProcessPostedMessages|BM_ProcessMessages|BM_DrawDial|BM_FlightStep' \
    --benchmark_min_time=0.05 --benchmark_repetitions=3 --benchmark_report_aggregates_only=true 2>&1
wineserver -w
