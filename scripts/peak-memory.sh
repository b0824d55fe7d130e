#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Measures the peak memory (maximum resident set size, /usr/bin/time -v) of a whole run of the
# program on a virtual screen with a window manager, for sets of dial files in its working
# directory: four tiny hostile files of under 1 KB in all (two sets), one such file under all four
# names, and the shipped images. Each run takes up the error box if one opens, waits for the main
# window and its first paint, and ends the program with its own "Выход" button. Fails if a set of
# tiny files reaches LIMIT_MIB (150), or if a run does not end by "Выход" with exit code 0.
# Usage: peak-memory.sh [--as-test] [BUILD_DIR]   (default: build; vilor3 is built there first)
# With --as-test, as CTest runs it: nothing is installed or built, and it exits 77 (skipped)
# where a tool or the program is missing.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
as_test=
[ "${1:-}" = --as-test ] && { as_test=1; shift; }
build=$(realpath -m "${1:-$top/build}")
limit_mib=${LIMIT_MIB:-150}

if [ -n "$as_test" ]; then
    source "$top/scripts/lib/desktop-lib.sh"
    need_tools /usr/bin/time xvfb-run xauth openbox xdotool xwininfo
    [ -x "$build/app/vilor3" ] || { echo "SKIP: $build/app/vilor3 is not built"; exit 77; }
else
    # Only this script needs them, so they are installed here and not listed in packages.txt.
    bash "$top/scripts/deps.sh" time xvfb xauth openbox x11-utils xdotool
    [ -f "$build/CMakeCache.txt" ] || cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$build" --target vilor3 -j"$(nproc)" >/dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Bytes of a little-endian 32-bit number, as printf escapes.
le32()
{
    printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $((($1 >> 8) & 255)) \
        $((($1 >> 16) & 255)) $((($1 >> 24) & 255))
}
# An RLE8 bitmap of WIDTH x HEIGHT with one palette entry whose stream is LINE_ENDS line ends and
# the end mark: 58 bytes of headers and palette, and 2 * LINE_ENDS + 2 of stream.
rle8()
{
    local file=$1 width=$2 height=$3 line_ends=$4 stream
    stream=$((2 * line_ends + 2))
    {
        printf %b "BM$(le32 $((58 + stream)))$(le32 0)$(le32 58)"
        printf %b "$(le32 40)$(le32 "$width")$(le32 "$height")\\x01\\x00\\x08\\x00$(le32 1)"
        printf %b "$(le32 "$stream")$(le32 2835)$(le32 2835)$(le32 1)$(le32 0)\\xff\\xff\\xff\\x00"
        for ((i = 0; i < line_ends; i++)); do printf '\x00\x00'; done
        printf '\x00\x01'
    } >"$file"
}

# The issue's case: four 60-byte files that each declare 16384 x 2048 (128 MiB decoded) with a
# stream of only an end mark; refused at the first.
mkdir "$work/declared"
for name in Fon MK KZ ARK; do rle8 "$work/declared/$name.bmp" 16384 2048 0; done
# The most that the reader accepts from 254 bytes: 4096 x 98 (1.5 MiB decoded) from 97 line ends,
# 2048 pixels a stream byte. All four load, each twice: 12 MiB of images.
mkdir "$work/accepted"
for name in Fon MK KZ ARK; do rle8 "$work/accepted/$name.bmp" 4096 98 97; done
# One such file of 1016 bytes under the four names: 4096 x 479 (7.5 MiB decoded) from 478 line
# ends; 60 MiB of images.
mkdir "$work/linked"
rle8 "$work/linked/one.bmp" 4096 479 478
for name in Fon MK KZ ARK; do ln -s one.bmp "$work/linked/$name.bmp"; done
mkdir "$work/shipped"
cp "$top"/assets/{Fon,MK,KZ,ARK}.bmp "$work/shipped/"

# From a display number of its own, so that virtual screens started at the same time elsewhere
# do not take the same one.
TOP=$top WORK=$work BUILD=$build xvfb-run -a -n $((100 + RANDOM % 900)) -s "-screen 0 1024x768x24" \
    bash "$top/scripts/session/peak-memory-session.sh"

failed=0
for set in declared accepted linked shipped; do
    bytes=$(cat "$work/$set"/{Fon,MK,KZ,ARK}.bmp | wc -c)
    kib=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/$set.time")
    status=$(sed -n 's/.*Exit status: //p' "$work/$set.time")
    mib=$(((kib + 1023) / 1024))
    verdict=
    if [ "$set" != shipped ]; then
        if [ "$mib" -lt "$limit_mib" ]; then verdict=" (under $limit_mib MiB)"; else
            verdict=" (NOT under $limit_mib MiB)"
            failed=1
        fi
    fi
    if [ "$status" != 0 ] || grep -qx "$set" "$work/unended" 2>/dev/null; then
        status="$status, NOT ended by Выход with exit code 0"
        failed=1
    fi
    printf '%-9s %10s bytes read by name: peak %4s MiB%s, exit status %s\n' "$set" "$bytes" "$mib" \
        "$verdict" "$status"
done
exit "$failed"
