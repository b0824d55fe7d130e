#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Tries the Debian package as a new user would: checks it with lintian, installs it with apt-get,
# starts the program as its desktop entry does under Xvfb, checks the window and the dial, and
# removes the package. A package of another architecture (arm64) is installed beside this
# machine's system (multiarch) and its program run under qemu. Given a build of the program for
# this machine, the installed program's dial must be that build's, pixel for pixel, at rest and
# after a setting.
# Usage (as root): check-deb.sh [PACKAGE.deb [REFERENCE_PROGRAM]]
#   (default: the newest build/vilor3_*.deb)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
deb=${1:-$(find "$top/build" -maxdepth 1 -name 'vilor3_*.deb' -printf '%T@ %p\n' 2>/dev/null |
    sort -nr | head -n1 | cut -d' ' -f2- || true)}
if [ -z "$deb" ] || [ ! -f "$deb" ]; then
    echo "no package; build one with: (cd build && cpack -G DEB)"
    exit 2
fi
deb=$(realpath "$deb")
reference=${2:+$(realpath "$2")}
[ "$(id -u)" -eq 0 ] || {
    echo "run as root: the check installs and removes the package"
    exit 2
}

bash "$top/scripts/deps.sh" @packages-check-deb

echo "== $deb"
dpkg-deb -I "$deb" | grep -E '^ (Package|Version|Architecture|Depends):'
# The program takes Qt's public ABI alone, so the package installs beside any later Qt 6.
if dpkg-deb -f "$deb" Depends | grep -E 'qt6-base[a-z-]*abi'; then
    echo "FAIL: the package depends on one Qt version's private ABI"
    exit 1
fi
# What starts the package's programs here, and what lists the libraries one loads.
arch=$(dpkg-deb -f "$deb" Architecture)
runner=()
libraries=(ldd)
if [ "$arch" != "$(dpkg --print-architecture)" ]; then
    case $arch in
    arm64)
        runner=(qemu-aarch64-static -L /)
        libraries=("${runner[@]}" /lib/ld-linux-aarch64.so.1 --list)
        ;;
    *)
        echo "no emulator known for $arch"
        exit 2
        ;;
    esac
    bash "$top/scripts/deps.sh" qemu-user-static
fi

work=$(mktemp -d)
cleanup()
{
    DEBIAN_FRONTEND=noninteractive apt-get remove -y "vilor3:$arch" >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT

# Any error or warning fails the check; a tag may only be silenced by an override in the package
# that gives its reason. lintian unpacks the package, so it runs unprivileged, from a copy that
# user can read.
chmod 755 "$work"
cp "$deb" "$work/"
echo "== lintian"
lint_failed=0
runuser -u nobody -- lintian --fail-on error,warning "$work/$(basename "$deb")" || lint_failed=1
rm "$work/$(basename "$deb")"

DEBIAN_FRONTEND=noninteractive apt-get install -y "$deb"

entry=/usr/share/applications/vilor3.desktop
exec_line=$(sed -n 's/^Exec=//p' "$entry")
path_line=$(sed -n 's/^Path=//p' "$entry")
echo "== desktop entry: Exec=$exec_line Path=$path_line"

# Every library the program and the xcb platform plugin load must come from a package that
# the installed package pulls in, directly or through its dependencies.
closure=$(apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
    --no-replaces --no-enhances "vilor3:$arch" | grep -v '^ ' | sed 's/:.*//' | sort -u)
plugin=$(dpkg -L "libqt6gui6:$arch" | grep '/platforms/libqxcb\.so$')
unowned=0
loaded=$(for file in "$(command -v "$exec_line")" "$plugin"; do "${libraries[@]}" "$file"; done)
while read -r lib; do
    # dpkg records either the path ldd gives or its /usr-merged target, whichever was packaged.
    owner=$( (dpkg -S "$lib" || dpkg -S "$(realpath "$lib")") 2>/dev/null | head -n1 | sed 's/:.*//')
    if [ -z "$owner" ] || ! grep -qx "$owner" <<<"$closure"; then
        echo "not pulled in by the package: $lib (${owner:-no package})"
        unowned=1
    fi
done < <(awk '/=> \//{ print $3 }' <<<"$loaded" | sort -u)
[ "$unowned" -eq 0 ] && echo "== every library of the program and of the xcb plugin is pulled in"
for family in Play "Liberation Sans"; do
    echo "== font $family: $(fc-match "$family" family)"
done

# Under Xvfb: the program opened in its Path, its window found, the screen shot, and the program
# ended with its own "Выход" button (session/check-deb-session.sh).
PATH_LINE=$path_line EXEC_LINE=$exec_line RUNNER="${runner[*]}" WORK=$work TOP=$top \
    xvfb-run -a -s "-screen 0 1024x768x24" bash "$top/scripts/session/check-deb-session.sh"

read -r ox oy <"$work/origin"
# The colour at a point of the client area, as "r,g,b".
pixel()
{
    convert "$work/screen.png" -crop "1x1+$((ox + $1))+$((oy + $2))" +repage -depth 8 rgb:- |
        od -An -tu1 | awk '{ print $1 "," $2 "," $3 }'
}
# The window surface below the dial's frame, and a point on the dial's scale ring.
background=$(pixel 260 524)
dial=$(pixel 264 60)
colours=$(convert "$work/screen.png" -crop "512x512+$((ox + 8))+$((oy + 8))" -unique-colors \
    -format '%w' info:)
echo "== window background $background, dial pixel at (264, 60) $dial, $colours colours on the dial"
shot=$(mktemp --suffix=-check-deb.png)
cp "$work/screen.png" "$shot"
echo "== screenshot: $shot"

# The installed program and the reference, each on a screen of its own in the entry's Path,
# driven alike; the dial's shots must be the same pixels.
differs=0
if [ -n "$reference" ]; then
    shots=$(mktemp -d -t vilor3-check-deb.XXXXXX)
    for who in package reference; do
        command=("${runner[@]}" "$(command -v "$exec_line")")
        [ "$who" = reference ] && command=("$reference")
        (cd "$path_line" && xvfb-run -a -s "-screen 0 1024x768x24" \
            bash "$top/scripts/session/drive-program.sh" "$shots/$who" "${command[@]}")
    done
    for shot in rest set; do
        pixels=$(compare -metric AE "$shots/reference/$shot.png" "$shots/package/$shot.png" \
            "$shots/diff-$shot.png" 2>&1) || true
        echo "== dial $shot: $pixels pixels differ from $reference's"
        [ "$pixels" = 0 ] || differs=1
    done
    echo "== the dial's shots: $shots"
fi
if [ "$dial" = "$background" ] || [ "$colours" -lt 16 ] || [ "$unowned" -ne 0 ] ||
    [ "$lint_failed" -ne 0 ] || [ "$differs" -ne 0 ]; then
    echo "FAILED"
    exit 1
fi
same=
[ -n "$reference" ] && same=", the same dial as $reference"
echo "OK: lintian silent, installed, started from its desktop entry, dial drawn$same; now removing it"
