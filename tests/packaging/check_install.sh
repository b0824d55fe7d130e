#!/usr/bin/env bash
# Installs the build into a scratch DESTDIR under a made-up prefix and checks what lands there.
# Usage: check_install.sh BUILD_DIR DATADIR BINDIR (the last two relative to the prefix).
set -euo pipefail
build=$1 datadir=$2 bindir=$3

for tool in desktop-file-validate appstreamcli; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (Debian packages desktop-file-utils, appstream)"
        exit 77
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Not /usr/local: the entry's Path must follow the prefix given at install time.
prefix=/opt/vilor3-check
DESTDIR="$work" cmake --install "$build" --prefix "$prefix" >/dev/null
root="$work$prefix"

failures=0
fail()
{
    echo "FAIL: $*"
    failures=$((failures + 1))
}

[ -x "$root/$bindir/vilor3" ] || fail "no executable $bindir/vilor3"
for image in Fon MK KZ ARK; do
    [ -s "$root/$datadir/vilor3/$image.bmp" ] || fail "no dial image $datadir/vilor3/$image.bmp"
done

# The width and height in a PNG's IHDR chunk, bytes 16 to 23, big-endian.
png_size()
{
    od -An -tu1 -j16 -N8 "$1" |
        awk '{ printf "%dx%d", $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }'
}
for size in 32 48 64 128 256; do
    icon="$root/$datadir/icons/hicolor/${size}x${size}/apps/vilor3.png"
    if [ ! -s "$icon" ]; then
        fail "no icon $icon"
    elif [ "$(png_size "$icon")" != "${size}x${size}" ]; then
        fail "icon in ${size}x${size} is $(png_size "$icon")"
    fi
done

entry="$root/$datadir/applications/vilor3.desktop"
key()
{
    sed -n "s/^$1=//p" "$entry"
}
if [ ! -s "$entry" ]; then
    fail "no desktop entry"
else
    [ "$(key Name)" = "Демонстрация работы ВИЛОР-3" ] || fail "Name is '$(key Name)'"
    [ "$(key Exec)" = vilor3 ] || fail "Exec is '$(key Exec)'"
    [ "$(key Icon)" = vilor3 ] || fail "Icon is '$(key Icon)'"
    [ "$(key Path)" = "$prefix/$datadir/vilor3" ] || fail "Path is '$(key Path)'"
    grep -Eq '^Categories=(.*;)?Education;' "$entry" || fail "not in Education"
    grep -Eq '^Categories=(.*;)?Science;' "$entry" || fail "not in Science"
    desktop-file-validate "$entry" || fail "desktop-file-validate rejects the entry"
fi

metainfo="$root/$datadir/metainfo/vilor3.metainfo.xml"
if [ ! -s "$metainfo" ]; then
    fail "no AppStream metainfo"
else
    grep -q '<launchable type="desktop-id">vilor3.desktop</launchable>' "$metainfo" ||
        fail "metainfo does not launch vilor3.desktop"
    appstreamcli validate --no-net --pedantic "$metainfo" || fail "appstreamcli rejects the metainfo"
fi

[ "$failures" -eq 0 ] || exit 1
echo "install layout, desktop entry and metainfo are valid"
