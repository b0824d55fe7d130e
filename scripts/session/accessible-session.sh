#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The run of accessible.sh, on the virtual screen and the session bus that it starts: the program
# from BUILD beside the dial images of TOP, driven by the probe accessible_probe.py; then the
# program must have ended on "Выход" with exit code 0. Exits non-zero if any check failed.
set -u
cd "$TOP/assets" || exit 1
"$BUILD/app/vilor3" &
program=$!
/usr/bin/python3 "$TOP/scripts/probes/accessible-probe.py"
result=$?
for _ in $(seq 1 40); do
    kill -0 "$program" 2>/dev/null || break
    sleep 0.25
done
if kill -0 "$program" 2>/dev/null; then
    echo "  FAIL  the program is still running after Выход"
    kill "$program"
    result=1
fi
wait "$program"
code=$?
if [ "$code" -eq 0 ]; then
    echo "  ok    the program ended with exit code 0"
else
    echo "  FAIL  exit code $code"
    result=1
fi
exit "$result"
