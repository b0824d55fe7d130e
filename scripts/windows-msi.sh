#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the MSI for administrators with wixl from packaging/vilor3.wxs: installs the Windows
# build, stripped, into a scratch folder as the zip and the installer hold it, and packs that
# folder; the program and the MSI are signed where a certificate is given (sign.sh).
# Usage: windows-msi.sh BUILD VERSION MSI
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$1
version=$2
msi=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cmake --install "$build" --prefix "$scratch/vilor3" --strip >/dev/null
bash "$top/scripts/sign.sh" "$scratch/vilor3/vilor3.exe"
cp "$top/assets/vilor3.ico" "$scratch/"
msi=$(realpath -m "$msi")
cd "$scratch"
# Every file but the program, whose component vilor3.wxs holds with its shortcut. wixl takes
# the files' names relative to the folder it runs in.
find vilor3 -type f ! -path vilor3/vilor3.exe | sort |
    wixl-heat --prefix vilor3/ --directory-ref INSTALLDIR --component-group Files \
        --var var.SourceDir --win64 >files.wxs
wixl --arch x64 -D Win64=yes -D Version="$version" -D SourceDir=vilor3 -D Icon=vilor3.ico \
    -o "$msi" "$top/packaging/vilor3.wxs" files.wxs
bash "$top/scripts/sign.sh" "$msi"
