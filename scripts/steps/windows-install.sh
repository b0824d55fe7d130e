# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by windows.sh once the packages are made: tries the installer and the MSI under Wine
# as a student and an administrator would, each silently. The manifests of the installer and
# of its uninstaller, read out of the files, ask for no rights (asInvoker) and declare DPI
# awareness. Per user and then for all users, the installer installs, the program starts from
# its Start-menu entry with the Linux build's dial, a reinstall into another folder leaves one
# copy and one uninstall entry, and the uninstaller leaves nothing, not even the folder that
# held the other one. The MSI names itself as the program does, installs, the program starts
# from its entry, a rebuilt MSI of a higher version replaces it, and its uninstall leaves
# nothing. Then each package over the others, in every order: after each step one copy, one
# Start-menu entry and one uninstall entry that names the copy, and nothing after removal.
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

# The manifest's lines on rights and DPI of the program FILE; fails unless it asks for none.
check_manifest()
{
    local manifest line
    manifest=$(wrestool -x --raw --type=24 "$1" |
        grep -oE '<requestedExecutionLevel [^>]*>|<dpiAware[^>]*>[^<]*</dpiAware>')
    echo "The manifest of $2, read out of the file:"
    while IFS= read -r line; do
        echo "    $line"
    done <<<"$manifest"
    grep -Eq '^<requestedExecutionLevel level="asInvoker"' <<<"$manifest" ||
        fail "The manifest of $2 asks for more than the user's own rights"
    grep -Eq '^<dpiAware[^>]*>true</dpiAware>$' <<<"$manifest" || fail "$2 is not DPI-aware"
}
check_manifest "$setup" "the installer"
# The installer's version resource, as Explorer's Details show it: each string after its name,
# which follows its length and type.
details=$(wrestool -x --raw --type=16 "$setup" | iconv -f UTF-16LE -t UTF-8 -c | tr '\0' '\n' |
    grep -av '^$' | sed 's/^.*\x01//')
for field in "ProductName ВИЛОР-3" "ProductVersion $version" "FileDescription Установка ВИЛОР-3"; do
    [ "$(grep -ax -A1 "${field%% *}" <<<"$details" | tail -n1)" = "${field#* }" ] ||
        fail "The installer's version resource lacks $field"
done
echo "The installer's version resource names ВИЛОР-3 $version"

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
setup_log=$(known_folder TEMP)/vilor3-setup.log

# The MSI, and a rebuilt one of the next version from the same files.
product_code()
{
    msiinfo export "$1" Property | tr -d '\r' | sed -n 's/^ProductCode\t//p'
}
next=${version%.*}.$((${version##*.} + 1))
msi_next=$build/msi-upgrade/vilor3-$next-win64.msi
mkdir -p "$(dirname "$msi_next")"
bash "$top/scripts/steps/windows-msi.sh" "$build" "$next" "$msi_next"
msi_codes=("$(product_code "$msi")" "$(product_code "$msi_next")")

# The value NAME of the uninstall entry KEY (ROOT\...\Uninstall\NAME), empty without one.
key_value()
{
    wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z]* *//p"
}
# The value NAME of the installer's uninstall entry under ROOT (HKCU, HKLM).
entry_value()
{
    key_value "$1\\$uninstall\\vilor3" "$2"
}
# The program's uninstall entries under both roots, the installer's and the MSI's, one a line.
entries()
{
    local root
    for root in HKCU HKLM; do
        wine reg query "$root\\$uninstall" 2>/dev/null | tr -d '\r' |
            grep -iF -e '\vilor3' -e "${msi_codes[0]}" -e "${msi_codes[1]}" || true
    done
}
# The program's Start-menu entries, the user's and the machine's, one a line.
menu_entries()
{
    find "$user_menu" "$all_menu" -iname '*.lnk' \( -iname 'ВИЛОР*' -o -iname 'VILOR*' \)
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
# Runs the uninstall entry KEY's quiet command as Settings runs it: the quoted program, then
# its arguments.
quiet_uninstall()
{
    local quiet program arguments
    quiet=$(key_value "$1" QuietUninstallString)
    [[ $quiet == '"'*'" '* ]] || fail "The uninstall entry $1 has no QuietUninstallString"
    program=${quiet#\"}
    read -ra arguments <<<"${program#*\" }"
    program=${program%%\"*}
    wine "$program" "${arguments[@]}"
}

# MODE (CurrentUser, AllUsers), ROOT, PROGRAMS and MENU: install silently, start, reinstall
# into another folder, uninstall as the entry says.
try_installer()
{
    local mode=$1 root=$2 programs=$3 menu=$4 other folder link size
    folder=$programs/vilor3
    link=$menu/ВИЛОР-3.lnk
    wine "$setup" /S "/$mode"
    # Installed without a screen, whose Wine processes are to end before the one with a screen.
    wineserver -w
    [ -f "$folder/vilor3.exe" ] || fail "The installer ($mode) put no vilor3.exe in $folder"
    [ -f "$link" ] || fail "The installer ($mode) made no Start-menu entry $link"
    [ "$(entry_value "$root" InstallLocation)" = "$(windows_path "$folder")" ] ||
        fail "No uninstall entry under $root for $folder"
    # Settings shows the size in KiB; the folder holds about 30 MB.
    size=$(($(entry_value "$root" EstimatedSize)))
    if [ "$size" -le 10000 ] || [ "$size" -ge 100000 ]; then
        fail "The uninstall entry under $root gives the size $size KiB"
    fi
    [ "$mode" = CurrentUser ] && check_manifest "$folder/Uninstall.exe" "the uninstaller"
    start_from "installed-$mode" "$link"

    # Into a folder whose parent the install makes. NSIS takes /D= as it stands, so the
    # folder's name has no space.
    other=$WINEPREFIX/drive_c/Lab/vilor3-$mode
    wine "$setup" /S "/$mode" "/D=$(windows_path "$other")"
    wineserver -w
    [ -f "$other/vilor3.exe" ] || fail "The reinstall ($mode) put no vilor3.exe in $other"
    gone "$folder"
    [ "$(entries | wc -l)" -eq 1 ] || fail "Uninstall entries after the reinstall: $(entries)"
    [ "$(entry_value "$root" InstallLocation)" = "$(windows_path "$other")" ] ||
        fail "The uninstall entry under $root does not name $other"
    [ "$(find "$menu" -name '*.lnk' | wc -l)" -eq 1 ] || fail "Not one Start-menu entry in $menu"

    quiet_uninstall "$root\\$uninstall\\vilor3"
    gone "$other" "$(dirname "$other")" "$link"
    no_keys_left
    echo "Installer, $mode: installed into $folder, started from its entry, reinstalled into" \
        "$other with one copy and one entry left, uninstalled with nothing left."
}
try_installer CurrentUser HKCU "$user_programs" "$user_menu"
try_installer AllUsers HKLM "$all_programs" "$all_menu"

# What the MSI says of itself, and what it writes in its uninstall entry.
property()
{
    msiinfo export "$msi" Property | tr -d '\r' | sed -n "s/^$1\t//p"
}
[ "$(property ProductName)" = ВИЛОР-3 ] || fail "The MSI's name is $(property ProductName)"
[ "$(property ProductLanguage)" = 1049 ] || fail "The MSI's language is $(property ProductLanguage)"
[ "$(property ARPNOMODIFY)" = 1 ] || fail "The MSI offers a Modify command"
msi_entry="HKLM\\$uninstall\\${msi_codes[0]}"
folder=$all_programs/vilor3
wine msiexec /i "$(windows_path "$msi")" /qn
wineserver -w
[ -f "$folder/vilor3.exe" ] || fail "The MSI put no vilor3.exe in $folder"
# Windows puts a per-machine MSI's entry into the machine's Start menu; Wine's msiexec puts it
# into the user's.
link=$(menu_entries | head -n1)
[ "$(basename "$link")" = ВИЛОР-3.lnk ] || fail "The MSI made no Start-menu entry ВИЛОР-3: $link"
wine reg query "$msi_entry" >/dev/null || fail "The MSI made no uninstall entry"
[ "$(key_value "$msi_entry" InstallLocation)" = "$(windows_path "$folder")\\" ] ||
    fail "The MSI's uninstall entry names no folder"
start_from msi "$link"
wine msiexec /i "$(windows_path "$msi_next")" /qn
wineserver -w
if wine reg query "$msi_entry" >/dev/null 2>&1; then
    fail "The MSI of $next left $version installed"
fi
wine reg query "HKLM\\$uninstall\\${msi_codes[1]}" /v DisplayVersion | grep -q "$next" ||
    fail "The MSI of $next is not installed"
if [ ! -f "$folder/vilor3.exe" ] || [ ! -f "$link" ]; then
    fail "The upgrade lost the program or its entry"
fi
wine msiexec /x "$(windows_path "$msi_next")" /qn
wineserver -w
gone "$folder" "$link"
no_keys_left
echo "MSI: named ВИЛОР-3, installed, started from its entry, upgraded from $version to $next," \
    "uninstalled with nothing left."

# Fails unless the one install there is KIND (CurrentUser, AllUsers, MSI), with its copy, its
# one Start-menu entry and its one uninstall entry, which names the copy; STEP says after what.
only()
{
    local kind=$1 step=$2 key want copies named
    case $kind in
    CurrentUser) key="HKEY_CURRENT_USER\\$uninstall\\vilor3" want=$user_programs/vilor3 ;;
    AllUsers) key="HKEY_LOCAL_MACHINE\\$uninstall\\vilor3" want=$all_programs/vilor3 ;;
    MSI) key="HKEY_LOCAL_MACHINE\\$uninstall\\${msi_codes[0]}" want=$all_programs/vilor3 ;;
    esac
    # Windows Installer's folders end in a backslash.
    named=$(key_value "$key" InstallLocation)
    [ "$(entries)" = "$key" ] || fail "After $step: the uninstall entries are $(entries | xargs)," \
        "not $kind's alone"
    [ "${named%\\}" = "$(windows_path "$want")" ] ||
        fail "After $step: the uninstall entry does not name $want"
    copies=$(find "$user_programs" "$all_programs" -name vilor3.exe -printf '%h\n')
    [ "$copies" = "$want" ] || fail "After $step: copies in ${copies:-no folder}, not in $want alone"
    [ "$(menu_entries | wc -l)" -eq 1 ] || fail "After $step: Start-menu entries $(menu_entries)"
}
# Runs the installer silently with ARGUMENTS...; fails unless its exit code is WANT, and where
# it refuses, unless its log says why.
setup_exits()
{
    local want=$1 status=0 reason
    shift
    rm -f "$setup_log"
    wine "$setup" /S "$@" || status=$?
    wineserver -w
    [ "$status" -eq "$want" ] || fail "setup.exe /S $* exited with $status, not $want"
    if [ "$want" -ne 0 ]; then
        # The log is in UTF-16, as Notepad reads it.
        reason=$(iconv -f UTF-16 -t UTF-8 "$setup_log" 2>/dev/null | tr -d '\r')
        grep -q 'ВИЛОР-3' <<<"$reason" || fail "setup.exe /S $* refused without a word"
        echo "    setup.exe /S $* refused, exit code $status: $reason"
    fi
}

setup_exits 0
only CurrentUser "per user"
setup_exits 0 /AllUsers
only AllUsers "per user, then all users"
# A per-user install never replaces a machine-wide one, administrator or not.
setup_exits 2
only AllUsers "all users, then per user"
# The MSI refuses beside setup.exe's install by its launch condition: Windows ends msiexec with
# 1603 and logs the condition's text, Wine's msiexec ends with 67 (and logs the launch
# conditions' failure, though not always).
status=0
wine msiexec /i "$(windows_path "$msi")" /qn "/l*" "$(windows_path "$WINEPREFIX/drive_c/msi-refused.log")" ||
    status=$?
wineserver -w
[ "$status" -eq 1603 ] || [ "$status" -eq 67 ] ||
    fail "The MSI beside setup.exe's install ended with $status, not its refusal"
echo "    the MSI refused, exit code $status, its log: $WINEPREFIX/drive_c/msi-refused.log"
only AllUsers "all users, then the MSI"
quiet_uninstall "HKLM\\$uninstall\\vilor3"
gone "$all_programs/vilor3"
no_keys_left

wine msiexec /i "$(windows_path "$msi")" /qn
wineserver -w
only MSI "the MSI"
setup_exits 2
only MSI "the MSI, then per user"
wine msiexec /x "$(windows_path "$msi")" /qn
wineserver -w
gone "$all_programs/vilor3"
no_keys_left
wine msiexec /i "$(windows_path "$msi")" /qn
wineserver -w
setup_exits 0 /AllUsers
only AllUsers "the MSI, then all users"
quiet_uninstall "HKLM\\$uninstall\\vilor3"
gone "$all_programs/vilor3"
[ -z "$(menu_entries)" ] || fail "Start-menu entries left: $(menu_entries)"
no_keys_left
echo "Installer and MSI over each other: per user then all users, all users then per user," \
    "all users then the MSI, the MSI then per user, the MSI then all users: one copy, one" \
    "Start-menu entry and one uninstall entry after each, nothing after removal."
