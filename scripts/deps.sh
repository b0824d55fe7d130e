#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages that this machine lacks, in one apt-get call: those named on the
# command line and those of each list @NAME named there (scripts/data/NAME.txt), or without any
# argument, those of packages.txt. A package of another architecture (name:arm64) has its
# architecture added to dpkg's first.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# The packages of the list scripts/data/NAME.txt, one a line.
listed()
{
    grep -v -E '^\s*(#|$)' "$here/data/$1.txt"
}
[ $# -gt 0 ] || set -- @packages
wanted=()
for arg in "$@"; do
    if [[ $arg == @* ]]; then
        mapfile -t -O "${#wanted[@]}" wanted < <(listed "${arg#@}")
    else
        wanted+=("$arg")
    fi
done
missing=()
for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
foreign=()
for p in "${missing[@]}"; do
    arch=${p#*:}
    if [ "$arch" != "$p" ] && ! dpkg --print-foreign-architectures | grep -qx "$arch" &&
        [[ " ${foreign[*]} " != *" $arch "* ]]; then
        foreign+=("$arch")
    fi
done
if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages; run this once, then try again:"
    for arch in "${foreign[@]}"; do
        echo "sudo dpkg --add-architecture $arch"
    done
    echo "sudo apt-get update && sudo apt-get install -y ${missing[*]}"
    exit 1
fi
# Scripts run side by side take apt's locks in turn rather than failing on them.
exec 9>/var/lock/vilor3-apt.lock
flock 9
for arch in "${foreign[@]}"; do
    dpkg --add-architecture "$arch"
done
apt-get -o DPkg::Lock::Timeout=600 update
DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y "${missing[@]}"
