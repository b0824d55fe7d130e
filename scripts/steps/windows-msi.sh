#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the MSI for administrators with wixl from packaging/vilor3.wxs: installs the Windows
# build, stripped, into a scratch folder as the zip and the installer hold it, and packs that
# folder, then gives the database code page 1251 and writes its Cyrillic texts, which wixl
# cannot (see vilor3.wxs), and runs the action that names the folder in the uninstall entry
# at once, which wixl would put off into the script; the program and the MSI are signed where a certificate is given
# (sign.sh).
# Usage: windows-msi.sh BUILD VERSION MSI
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$1
version=$2
msi=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cmake --install "$build" --prefix "$scratch/vilor3" --strip >/dev/null
bash "$top/scripts/steps/sign.sh" "$scratch/vilor3/vilor3.exe"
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
printf '\r\n\r\n1251\t_ForceCodepage\r\n' >_ForceCodepage.idt
msibuild "$msi" -i _ForceCodepage.idt
refusal="ВИЛОР-3 уже установлен программой установки (setup.exe). Удалите его («Параметры», \
«Приложения») и запустите этот пакет снова. ВИЛОР-3 is already installed by its setup program \
(setup.exe): uninstall it (Settings, Apps) and run this package again."
msibuild "$msi" -q "UPDATE \`Property\` SET \`Value\` = 'ВИЛОР-3' WHERE \`Property\` = 'ProductName'" \
    -q "UPDATE \`Shortcut\` SET \`Name\` = 'VILOR-3|ВИЛОР-3' WHERE \`Shortcut\` = 'StartMenu'" \
    -q "UPDATE \`LaunchCondition\` SET \`Description\` = '$refusal'
        WHERE \`Description\` = 'SetupExeInstalled'" \
    -q "UPDATE \`CustomAction\` SET \`Type\` = 51 WHERE \`Action\` = 'SetInstallLocation'"
bash "$top/scripts/steps/sign.sh" "$msi"
