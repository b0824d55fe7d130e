#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Windows build into a scratch folder and checks that the folder stands alone:
# the program, the dial images, the text that names the file to start, the licence texts, and
# every DLL that the program, its DLLs and its plugins import, found in the folder or among
# Windows' own.
# Usage: check_install_windows.sh BUILD_DIR SOURCE_DIR OBJDUMP
set -euo pipefail
build=$1 source=$2 objdump=$3

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
cmake --install "$build" --prefix "$root" >/dev/null

failures=0
fail()
{
    echo "FAIL: $*"
    failures=$((failures + 1))
}

[ -f "$root/vilor3.exe" ] || fail "no vilor3.exe"
for image in Fon MK KZ ARK; do
    cmp -s "$root/$image.bmp" "$source/assets/$image.bmp" || fail "$image.bmp is not the dial's"
done
# Both languages name the program file to start.
if [ "$(grep -c 'vilor3\.exe' "$root/README.txt")" -lt 2 ] ||
    ! grep -q 'Чтобы запустить' "$root/README.txt" || ! grep -q 'To start' "$root/README.txt"; then
    fail "README.txt does not name vilor3.exe in Russian and English"
fi
for plugin in platforms/qwindows.dll styles/qwindowsvistastyle.dll; do
    [ -f "$root/$plugin" ] || fail "no $plugin"
done
for text in vilor3.txt Qt/LGPL-3.txt Qt/GPL-3.txt libjpeg-turbo/LICENSE.md fonts/Play-copyright.txt \
    fonts/Liberation-copyright.txt; do
    [ -s "$root/licences/$text" ] || fail "no licence text licences/$text"
done

# Windows' own DLLs, which every Windows since 10, the oldest that Qt 6 runs on, has: the C
# runtime, the system's libraries and its API sets. Anything else imported must be in the folder.
system_dll()
{
    case ${1,,} in
    kernel32.dll | user32.dll | gdi32.dll | advapi32.dll | shell32.dll | ole32.dll | \
        oleaut32.dll | comdlg32.dll | ws2_32.dll | winmm.dll | imm32.dll | uxtheme.dll | \
        dwmapi.dll | shlwapi.dll | version.dll | netapi32.dll | userenv.dll | mpr.dll | \
        authz.dll | uiautomationcore.dll | d3d9.dll | d3d11.dll | dxgi.dll | dwrite.dll | \
        msvcrt.dll | setupapi.dll | wtsapi32.dll | crypt32.dll | secur32.dll | bcrypt.dll | \
        shcore.dll | ntdll.dll | api-ms-win-*.dll)
        return 0 ;;
    esac
    return 1
}
checked=0
while IFS= read -r -d '' binary; do
    checked=$((checked + 1))
    while read -r dll; do
        [ -f "$root/$dll" ] || system_dll "$dll" ||
            fail "${binary#"$root"/} imports $dll, which the folder lacks"
    done < <("$objdump" -p "$binary" | sed -n 's/^\s*DLL Name: //p')
done < <(find "$root" \( -name '*.exe' -o -name '*.dll' \) -print0)
[ "$checked" -ge 8 ] || fail "only $checked program files in the folder"

[ "$failures" -eq 0 ] || exit 1
echo "the Windows folder stands alone: $checked program files"
