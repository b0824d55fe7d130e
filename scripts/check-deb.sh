#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Tries the Debian package as a new user would: checks it with lintian, installs it with apt-get,
# starts the program as its desktop entry does under Xvfb, checks the window and the dial, and
# removes the package.
# Usage (as root): check-deb.sh [PACKAGE.deb]   (default: the newest build/vilor3_*.deb)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
deb=${1:-$(find "$top/build" -maxdepth 1 -name 'vilor3_*.deb' -printf '%T@ %p\n' 2>/dev/null |
    sort -nr | head -n1 | cut -d' ' -f2- || true)}
if [ -z "$deb" ] || [ ! -f "$deb" ]; then
    echo "no package; build one with: (cd build && cpack -G DEB)"
    exit 2
fi
deb=$(realpath "$deb")
[ "$(id -u)" -eq 0 ] || {
    echo "run as root: the check installs and removes the package"
    exit 2
}

# Only this check needs them, so they are installed here and not listed in packages.txt.
bash "$top/scripts/deps.sh" xvfb xauth openbox x11-utils xdotool imagemagick lintian

echo "== $deb"
dpkg-deb -I "$deb" | grep -E '^ (Package|Version|Architecture|Depends):'

work=$(mktemp -d)
cleanup()
{
    DEBIAN_FRONTEND=noninteractive apt-get remove -y vilor3 >/dev/null 2>&1 || true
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
    --no-replaces --no-enhances vilor3 | grep -v '^ ' | sed 's/:.*//' | sort -u)
plugin=$(dpkg -L libqt6gui6 | grep '/platforms/libqxcb\.so$')
unowned=0
for lib in $(ldd "$(command -v "$exec_line")" "$plugin" | awk '/=> \//{ print $3 }' | sort -u); do
    # dpkg records either the path ldd gives or its /usr-merged target, whichever was packaged.
    owner=$( (dpkg -S "$lib" || dpkg -S "$(realpath "$lib")") 2>/dev/null | head -n1 | sed 's/:.*//')
    if [ -z "$owner" ] || ! grep -qx "$owner" <<<"$closure"; then
        echo "not pulled in by the package: $lib (${owner:-no package})"
        unowned=1
    fi
done
[ "$unowned" -eq 0 ] && echo "== every library of the program and of the xcb plugin is pulled in"
for family in Play "Liberation Sans"; do
    echo "== font $family: $(fc-match "$family" family)"
done

# Runs under Xvfb: opens the program in its Path, finds the window, screenshots the screen,
# and ends the program with its own "Выход" button.
cat >"$work/session.sh" <<'EOF'
set -u
openbox >/dev/null 2>&1 &
sleep 1
(cd "$PATH_LINE" && exec $EXEC_LINE) >"$WORK/program.log" 2>&1 &
program=$!
source "$TOP/scripts/desktop-lib.sh"
find_main_window win ox oy || { kill "$program"; exit 1; }
echo "$ox $oy" >"$WORK/origin"
xwininfo -id "$win" | grep -E 'Width|Height'
import -window root "$WORK/screen.png"
exit_by_button "$program" code || { echo "the program did not end on Выход"; exit 1; }
echo "program exit code $code"
EOF
PATH_LINE=$path_line EXEC_LINE=$exec_line WORK=$work TOP=$top \
    xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/session.sh"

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
if [ "$dial" = "$background" ] || [ "$colours" -lt 16 ] || [ "$unowned" -ne 0 ] ||
    [ "$lint_failed" -ne 0 ]; then
    echo "FAILED"
    exit 1
fi
echo "OK: lintian silent, installed, started from its desktop entry, dial drawn; now removing it"
