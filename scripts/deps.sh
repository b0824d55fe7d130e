#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages that this machine lacks: those named on the command line, or
# without any, those listed in packages.txt.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ $# -gt 0 ]; then
    wanted=("$@")
else
    mapfile -t wanted < <(grep -v -E '^\s*(#|$)' "$here/data/packages.txt")
fi
missing=()
for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages; run this once, then try again:"
    echo "sudo apt-get update && sudo apt-get install -y ${missing[*]}"
    exit 1
fi
# Scripts run side by side take apt's locks in turn rather than failing on them.
exec 9>/var/lock/vilor3-apt.lock
flock 9
apt-get -o DPkg::Lock::Timeout=600 update
DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y "${missing[@]}"
