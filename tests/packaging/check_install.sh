#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build into a scratch folder and checks what lands there. On Linux, under a made-up
# prefix: the program and its dial images, the icons, the desktop entry and the metainfo with
# their validators, the manual pages, the changelog and the copyright. On Windows, that the
# folder stands alone: the program, the dial images, the text that names the file to start, the
# licence texts, and every DLL that the program, its DLLs and its plugins import, found in the
# folder or among Windows' own.
# Usage: check_install.sh linux BUILD_DIR SOURCE_DIR DATADIR BINDIR MANDIR DOCDIR VERSION
#        check_install.sh windows BUILD_DIR SOURCE_DIR OBJDUMP
# (DATADIR and the other folders relative to the prefix).
set -euo pipefail
system=$1 build=$2 source=$3

failures=0
fail()
{
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The four dial images in FOLDER of the installed tree, byte for byte those of the source tree.
check_images()
{
    for image in Fon MK KZ ARK; do
        cmp -s "$root/$1/$image.bmp" "$source/assets/$image.bmp" ||
            fail "$1/$image.bmp is not the dial's $image.bmp"
    done
}

# The width and height in a PNG's IHDR chunk, bytes 16 to 23, big-endian.
png_size()
{
    od -An -tu1 -j16 -N8 "$1" |
        awk '{ printf "%dx%d", $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }'
}

# A key's value in the desktop entry.
key()
{
    sed -n "s/^$1=//p" "$entry"
}

# Compressed as Debian wants them: gzip with no file name and no time in the header (flag byte
# and time stamp, bytes 3 to 7, all zero), so that the same text always gives the same bytes.
check_gzip()
{
    if [ ! -s "$1" ]; then
        fail "no $2"
    elif ! gzip -t "$1"; then
        fail "$2 is not gzip"
    elif [ "$(od -An -tu1 -j3 -N5 "$1" | tr -s ' ')" != " 0 0 0 0 0" ]; then
        fail "$2 is compressed with its name or time"
    else
        return 0
    fi
    return 1
}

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

check_linux()
{
    local datadir=$1 bindir=$2 mandir=$3 docdir=$4 version=$5
    [ -x "$root/$bindir/vilor3" ] || fail "no executable $bindir/vilor3"
    check_images "$datadir/vilor3"

    for size in 32 48 64 128 256; do
        icon="$root/$datadir/icons/hicolor/${size}x${size}/apps/vilor3.png"
        if [ ! -s "$icon" ]; then
            fail "no icon $icon"
        elif [ "$(png_size "$icon")" != "${size}x${size}" ]; then
            fail "icon in ${size}x${size} is $(png_size "$icon")"
        fi
    done

    entry="$root/$datadir/applications/vilor3.desktop"
    if [ ! -s "$entry" ]; then
        fail "no desktop entry"
    else
        [ "$(key Name)" = "Демонстрация работы ВИЛОР-3" ] || fail "Name is '$(key Name)'"
        [ "$(key Exec)" = vilor3 ] || fail "Exec is '$(key Exec)'"
        [ "$(key Icon)" = vilor3 ] || fail "Icon is '$(key Icon)'"
        [ "$(key Path)" = "$prefix/$datadir/vilor3" ] || fail "Path is '$(key Path)'"
        grep -Eq '^Categories=(.*;)?Education;' "$entry" || fail "not in Education"
        grep -Eq '^Categories=(.*;)?Engineering;' "$entry" || fail "not in Engineering"
        # Hints (two main categories, say) leave the exit status at 0 but are faults all the same.
        verdict=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate rejects the entry"
        [ -z "$verdict" ] || fail "desktop-file-validate: $verdict"
    fi

    metainfo="$root/$datadir/metainfo/vilor3.metainfo.xml"
    if [ ! -s "$metainfo" ]; then
        fail "no AppStream metainfo"
    else
        grep -q '<launchable type="desktop-id">vilor3.desktop</launchable>' "$metainfo" ||
            fail "metainfo does not launch vilor3.desktop"
        appstreamcli validate --no-net --pedantic "$metainfo" || fail "appstreamcli rejects the metainfo"
    fi

    # The English page, and the Russian one where man finds it for a Russian locale; each in its
    # own language (its NAME section's heading).
    for page in "man6 NAME" "ru/man6 ИМЯ"; do
        read -r folder heading <<<"$page"
        manual="$root/$mandir/$folder/vilor3.6.gz"
        if check_gzip "$manual" "manual page $mandir/$folder/vilor3.6.gz"; then
            text=$(gzip -dc "$manual")
            grep -q '^\.TH VILOR3 6 ' <<<"$text" || fail "$folder/vilor3.6.gz is not vilor3(6)"
            grep -qx "\.SH $heading" <<<"$text" || fail "$folder/vilor3.6.gz has no section $heading"
        fi
    done

    changelog="$root/$docdir/changelog.gz"
    if check_gzip "$changelog" "changelog $docdir/changelog.gz"; then
        [[ "$(gzip -dc "$changelog" | sed -n 1p)" == "vilor3 ($version) "* ]] ||
            fail "the changelog's latest entry is not version $version"
    fi

    # A machine-readable copyright file: every licence a Files paragraph names has its own
    # paragraph with the licence's text.
    copyright="$root/$docdir/copyright"
    if [ ! -s "$copyright" ]; then
        fail "no copyright file $docdir/copyright"
    else
        head -n1 "$copyright" |
            grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
            fail "the copyright file is not machine-readable"
        grep -qx 'Files: \*' "$copyright" || fail "the copyright file does not cover every file"
        unmatched=$(awk '
            /^Files:/ { files = 1 }
            /^$/ { files = 0 }
            /^License:/ { name = $2
                          if (files) used[name] = 1
                          else { getline; if ($0 ~ /^ /) text[name] = 1 } }
            END { for (name in used) if (!(name in text)) print name }' "$copyright")
        [ -z "$unmatched" ] || fail "no licence text for: $unmatched"
    fi

    passed="install layout, desktop entry, metainfo, manual pages and copyright are valid"
}

check_windows()
{
    local objdump=$1
    [ -f "$root/vilor3.exe" ] || fail "no vilor3.exe"
    check_images .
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

    checked=0
    while IFS= read -r -d '' binary; do
        checked=$((checked + 1))
        while read -r dll; do
            [ -f "$root/$dll" ] || system_dll "$dll" ||
                fail "${binary#"$root"/} imports $dll, which the folder lacks"
        done < <("$objdump" -p "$binary" | sed -n 's/^\s*DLL Name: //p')
    done < <(find "$root" \( -name '*.exe' -o -name '*.dll' \) -print0)
    [ "$checked" -ge 8 ] || fail "only $checked program files in the folder"

    passed="the Windows folder stands alone: $checked program files"
}

case $system in
linux)
    for tool in desktop-file-validate appstreamcli; do
        if ! command -v "$tool" >/dev/null; then
            echo "SKIP: $tool is not installed (Debian packages desktop-file-utils, appstream)"
            exit 77
        fi
    done
    ;;
windows) ;;
*)
    echo "no such system: $system"
    exit 2
    ;;
esac

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Not /usr/local: the desktop entry's Path must follow the prefix given at install time.
prefix=/opt/vilor3-check
DESTDIR="$work" cmake --install "$build" --prefix "$prefix" >/dev/null
root="$work$prefix"
"check_$system" "${@:4}"

[ "$failures" -eq 0 ] || exit 1
echo "$passed"
