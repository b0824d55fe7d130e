# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by windows.sh once the packages are made: tries the installer and the MSI under Wine
# as a student and an administrator would, each silently. The installer's manifest, read out of
# the file, asks for no administrator rights and declares DPI awareness. Per user and then for
# all users, the installer installs, the program starts from its Start-menu entry with the
# Linux build's dial, a reinstall into another folder leaves one copy and one uninstall entry,
# and the uninstaller leaves nothing. The MSI installs, the program starts from its entry, a
# rebuilt MSI of a higher version replaces it, and its uninstall leaves nothing.
# Takes from windows.sh: top, cache, build, version, setup, msi, drive and same_dial.
# shellcheck disable=SC2154

# A Wine prefix of its own, new each run, so that what is left is what these left.
export WINEPREFIX=$cache/wine-install
rm -rf "$WINEPREFIX"
wineboot -i

fail()
{
    echo "$*" >&2
    exit 1
}

manifest=$(wrestool -x --raw --type=24 "$setup" |
    grep -oE '<requestedExecutionLevel [^>]*>|<dpiAware[^>]*>[^<]*</dpiAware>')
echo "The installer's manifest, read out of $setup:"
while IFS= read -r line; do
    echo "    $line"
done <<<"$manifest"
grep -Eq '^<requestedExecutionLevel level="(asInvoker|highestAvailable)"' <<<"$manifest" ||
    fail "The installer's manifest asks for administrator rights"
grep -Eq '^<dpiAware[^>]*>true</dpiAware>$' <<<"$manifest" || fail "The installer is not DPI-aware"

uninstall='Software\Microsoft\Windows\CurrentVersion\Uninstall'
windows_path()
{
    winepath -w "$1" | tr -d '\r'
}
# The Windows folder that Wine's own shell expands the variable NAME to, as a Unix path.
known_folder()
{
    realpath -m "$(winepath -u "$(wine cmd /c echo "%$1%" | tr -d '\r')" | tr -d '\r')"
}
user_programs=$(known_folder LOCALAPPDATA)/Programs
user_menu=$(known_folder APPDATA)/Microsoft/Windows/Start\ Menu/Programs
all_programs=$WINEPREFIX/drive_c/Program\ Files
all_menu=$(known_folder ProgramData)/Microsoft/Windows/Start\ Menu/Programs

# The value NAME of the installer's uninstall entry under ROOT (HKCU, HKLM), empty without one.
entry_value()
{
    wine reg query "$1\\$uninstall\\vilor3" /v "$2" 2>/dev/null | tr -d '\r' |
        sed -n "s/^ *$2 *REG_[A-Z]* *//p"
}
# The uninstall entries under both roots whose name is vilor3's, one a line.
entries()
{
    local root
    for root in HKCU HKLM; do
        wine reg query "$root\\$uninstall" 2>/dev/null | tr -d '\r' | grep -i 'vilor' || true
    done
}
# Waits a while for PATH... to be gone (an uninstaller runs on from a copy of itself); fails
# with what is still there.
gone()
{
    local path left
    for _ in $(seq 1 60); do
        left=()
        for path in "$@"; do
            [ -e "$path" ] && left+=("$path")
        done
        [ ${#left[@]} -eq 0 ] && return 0
        sleep 0.5
    done
    fail "Left behind: ${left[*]}"
}
# Fails unless no uninstall entry and no key of the program or its publisher is left under
# either root's Software.
no_keys_left()
{
    local root left
    [ -z "$(entries)" ] || fail "Uninstall entries left: $(entries)"
    for root in HKCU HKLM; do
        left=$(wine reg query "$root\\Software" | tr -d '\r' | grep -i 'vilor' || true)
        [ -z "$left" ] || fail "Keys left: $left"
    done
}
# Starts the program from the entry LINK on a screen of its own; the dial must be Linux's.
start_from()
{
    drive "$1" "$WINEPREFIX/drive_c" wine start /wait /unix "$2"
    same_dial "$1"
}

# MODE (CurrentUser, AllUsers), ROOT, PROGRAMS and MENU: install silently, start, reinstall
# into another folder, uninstall as the entry says.
try_installer()
{
    local mode=$1 root=$2 programs=$3 menu=$4 other folder link
    folder=$programs/vilor3
    link=$menu/ВИЛОР-3.lnk
    wine "$setup" /S "/$mode"
    # Installed without a screen, whose Wine processes are to end before the one with a screen.
    wineserver -w
    [ -f "$folder/vilor3.exe" ] || fail "The installer ($mode) put no vilor3.exe in $folder"
    [ -f "$link" ] || fail "The installer ($mode) made no Start-menu entry $link"
    [ "$(entry_value "$root" InstallLocation)" = "$(windows_path "$folder")" ] ||
        fail "No uninstall entry under $root for $folder"
    start_from "installed-$mode" "$link"

    # NSIS takes /D= as it stands, so the folder's name has no space.
    other=$WINEPREFIX/drive_c/Lab/vilor3-$mode
    wine "$setup" /S "/$mode" "/D=$(windows_path "$other")"
    wineserver -w
    [ -f "$other/vilor3.exe" ] || fail "The reinstall ($mode) put no vilor3.exe in $other"
    gone "$folder"
    [ "$(entries | wc -l)" -eq 1 ] || fail "Uninstall entries after the reinstall: $(entries)"
    [ "$(entry_value "$root" InstallLocation)" = "$(windows_path "$other")" ] ||
        fail "The uninstall entry under $root does not name $other"
    [ "$(find "$menu" -name '*.lnk' | wc -l)" -eq 1 ] || fail "Not one Start-menu entry in $menu"

    # As Settings runs it: the quoted program, then its arguments.
    local quiet program arguments
    quiet=$(entry_value "$root" QuietUninstallString)
    [[ $quiet == '"'*'" '* ]] || fail "The uninstall entry under $root has no QuietUninstallString"
    program=${quiet#\"}
    read -ra arguments <<<"${program#*\" }"
    program=${program%%\"*}
    wine "$program" "${arguments[@]}"
    gone "$other" "$link"
    no_keys_left
    echo "Installer, $mode: installed into $folder, started from its entry, reinstalled into" \
        "$other with one copy and one entry left, uninstalled with nothing left."
}
try_installer CurrentUser HKCU "$user_programs" "$user_menu"
try_installer AllUsers HKLM "$all_programs" "$all_menu"

# The MSI, and a rebuilt one of the next version from the same files.
product_code()
{
    msiinfo export "$1" Property | tr -d '\r' | sed -n 's/^ProductCode\t//p'
}
next=${version%.*}.$((${version##*.} + 1))
msi_next=$build/msi-upgrade/vilor3-$next-win64.msi
mkdir -p "$(dirname "$msi_next")"
bash "$top/scripts/windows-msi.sh" "$build" "$next" "$msi_next"
folder=$all_programs/vilor3
wine msiexec /i "$(windows_path "$msi")" /qn
wineserver -w
[ -f "$folder/vilor3.exe" ] || fail "The MSI put no vilor3.exe in $folder"
# Windows puts a per-machine MSI's entry into the machine's Start menu; Wine's msiexec puts it
# into the user's.
link=$(find "$all_menu" "$user_menu" -name VILOR-3.lnk | head -n1)
[ -n "$link" ] || fail "The MSI made no Start-menu entry"
wine reg query "HKLM\\$uninstall\\$(product_code "$msi")" >/dev/null || fail "The MSI made no uninstall entry"
start_from msi "$link"
wine msiexec /i "$(windows_path "$msi_next")" /qn
wineserver -w
if wine reg query "HKLM\\$uninstall\\$(product_code "$msi")" >/dev/null 2>&1; then
    fail "The MSI of $next left $version installed"
fi
wine reg query "HKLM\\$uninstall\\$(product_code "$msi_next")" /v DisplayVersion | grep -q "$next" ||
    fail "The MSI of $next is not installed"
if [ ! -f "$folder/vilor3.exe" ] || [ ! -f "$link" ]; then
    fail "The upgrade lost the program or its entry"
fi
wine msiexec /x "$(windows_path "$msi_next")" /qn
wineserver -w
gone "$folder" "$link"
if wine reg query "HKLM\\$uninstall\\$(product_code "$msi_next")" >/dev/null 2>&1; then
    fail "The MSI's uninstall left its uninstall entry"
fi
no_keys_left
echo "MSI: installed, started from its entry, upgraded from $version to $next, uninstalled" \
    "with nothing left."
