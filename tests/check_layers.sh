#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks that the source folders include downward only: app/ may use interaction/, model/,
# dial/ and the toolkit; dial/ only the toolkit's images and gui; interaction/ and model/ are
# plain arithmetic that reach neither Qt nor a folder above them; the toolkit reaches nothing of
# the instrument, and its three rooms build on each other: toolkit/images/ on nothing of the
# program, toolkit/gui/ on images, toolkit/widgets/ on both. And that the window system stays
# behind the toolkit: dial/, model/, interaction/, toolkit/images/ and toolkit/gui/ include no
# widget header, and none but toolkit/gui/ pumps events.
# With a compiler and a file per folder (FOLDER=FILE: the compiler's flags for its library one
# a line, then "link LIBRARY" for each library it links and "source FILE" for each source it
# compiles), it also checks what the compiler sees: no widget header is reached from those
# folders through any header, and their libraries link no widget library.
# Usage: check_layers.sh [TOP [QTWIDGETS_INCLUDE_DIR [COMPILER FOLDER=FILE...]]]
set -uo pipefail
top=${1:-$(cd "$(dirname "$0")/.." && pwd)}
widgets=${2:-}
compiler=${3:-}
shift $(($# < 3 ? $# : 3))
status=0

# folder, then the folders its quoted includes may name
rules=(
    "toolkit/images toolkit/images"
    "toolkit/gui toolkit/gui toolkit/images"
    "toolkit/widgets toolkit/widgets toolkit/gui toolkit/images"
    "model model"
    "interaction interaction model"
    "dial dial toolkit/gui toolkit/images"
    "app app interaction model dial toolkit/widgets toolkit/gui toolkit/images"
)
for rule in "${rules[@]}"; do
    read -r folder allowed <<<"$rule"
    while IFS=: read -r file line text; do
        # A folder of the toolkit is named by its room.
        target=$(sed -E -e 's/.*#include "(toolkit\/[^/"]+|[^/"]+)\/.*/\1/' <<<"$text")
        if [[ " $allowed " != *" $target "* ]]; then
            echo "$file:$line: $folder/ includes from $target/: $text"
            status=1
        fi
    done < <(cd "$top" && grep -n -E '^\s*#\s*include\s+"' "$folder"/*.h "$folder"/*.cpp)
done

for folder in model interaction; do
    if (cd "$top" && grep -n -E '^\s*#\s*include\s+<Q' "$folder"/*.h "$folder"/*.cpp); then
        echo "$folder/ includes Qt"
        status=1
    fi
done

# A widget header: anything of QtWidgets, by its folder or by a name that the installed QtWidgets
# headers hold (without them, the two that matter most).
is_widget_header()
{
    local name=${1#QtWidgets/}
    [[ $1 == QtWidgets || $1 == QtWidgets/* ]] && return 0
    if [[ -n $widgets && -d $widgets ]]; then
        [[ -e $widgets/$name ]]
    else
        [[ $name == QWidget || $name == QApplication ]]
    fi
}
for folder in dial model interaction toolkit/images toolkit/gui; do
    while IFS=: read -r file line text; do
        header=$(sed -E 's/.*#\s*include\s+<([^>]+)>.*/\1/' <<<"$text")
        if is_widget_header "$header"; then
            echo "$file:$line: $folder/ includes a widget header: $text"
            status=1
        fi
    done < <(cd "$top" && grep -n -E '^\s*#\s*include\s+<' "$folder"/*.h "$folder"/*.cpp)
    # Only the toolkit's pump lets events run.
    if [[ $folder != toolkit/gui ]] &&
        (cd "$top" && grep -n -E 'processEvents' "$folder"/*.h "$folder"/*.cpp); then
        echo "$folder/ pumps events itself"
        status=1
    fi
done

# What the compiler sees: every header a source file reaches, as the compiler lists them (-M),
# and the chain of includes (-H) that leads to the first widget header.
WidgetChain()
{
    awk '{ depth = index($0, " ") - 1; chain[depth] = $0 }
         /\/QtWidgets\// { for (d = 1; d <= depth; ++d) print "    " chain[d]; exit }'
}
for layer in "$@"; do
    folder=${layer%%=*}
    mapfile -t flags < <(grep -v -E '^(link|source) ' "${layer#*=}")
    mapfile -t sources < <(sed -n 's/^source //p' "${layer#*=}")
    for source in "${sources[@]}"; do
        [[ $source == /* ]] || source=$top/$folder/$source
        if ! listing=$("$compiler" -M "${flags[@]}" "$source" 2>&1); then
            echo "${source#"$top"/}: the compiler cannot list its headers: $listing"
            status=1
        elif grep -q '/QtWidgets/' <<<"$listing"; then
            echo "${source#"$top"/}: $folder/ reaches a widget header through:"
            "$compiler" -E -H "${flags[@]}" "$source" 2>&1 >/dev/null | WidgetChain
            status=1
        fi
    done
    while read -r _ library; do
        if [[ $library == *Widgets* ]]; then
            echo "$folder/: its library links $library"
            status=1
        fi
    done < <(grep '^link ' "${layer#*=}")
done

# The platform's name and its window objects are the toolkit's concern.
if (cd "$top" && grep -n -E 'platformName|^\s*#\s*include\s+<(QtGui/)?QWindow>' app/*.h app/*.cpp); then
    echo "app/ asks for the platform's name or includes QWindow"
    status=1
fi

# Each system's file calls stand in one file only, behind TInputFile, so that another system needs
# another file of that kind and no change elsewhere. tests/ and fuzz/ are left out: they make the
# FIFOs, sockets, named pipes and files in memory that the reader is tried on.
posix_home=toolkit/images/fileaccess_unix.cpp
posix_calls='#\s*include\s*<(fcntl|unistd|sys/stat)\.h>|(^|[^[:alnum:]_.>:])(::)?(open|read|close|pread|pwrite|write|fstat|fcntl|lseek)\s*\([^)]'
win_home=toolkit/images/fileaccess_win.cpp
# windows.h is left to the calls' names: the window's own rectangles are asked through it too.
win_calls='#\s*include\s*<(fileapi|io)\.h>|(^|[^[:alnum:]_])(CreateFile[AW2]?|ReadFile(Ex)?|WriteFile(Ex)?|CloseHandle|GetFileType|GetFileSize(Ex)?|SetFilePointer(Ex)?|_w?open|_read|_lseeki64)\s*\('
check_calls()
{
    local home=$1 calls=$2 system=$3 file
    while IFS= read -r file; do
        [[ $file == "$home" ]] && continue
        # Comments are left out, so that a note may name a call.
        if sed -E 's://.*$::' "$top/$file" | grep -n -E "$calls" | sed "s|^|$file:|" | grep .; then
            echo "$file: $system file calls outside $home"
            status=1
        fi
    done < <(cd "$top" && ls app/*.{h,cpp} interaction/*.{h,cpp} model/*.{h,cpp} dial/*.{h,cpp} \
        toolkit/*/*.{h,cpp} tools/*.{h,cpp} bench/*.cpp 2>/dev/null)
}
check_calls "$posix_home" "$posix_calls" POSIX
check_calls "$win_home" "$win_calls" Win32
exit $status
