#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The tree's lint: clang-format (the tree's .clang-format) on every tracked C++ file, shellcheck
# on every script, no heredoc of more than 15 lines in a script, a syntax check of every Python
# file, and clang-tidy (the tree's .clang-tidy) on the program's and the generator's sources as
# BUILD_DIR compiles them. Installs what it lacks. Usage: lint.sh [BUILD_DIR]   (default: build; configured there with a compile database)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$top/build}")
jobs=${VILOR_JOBS:-$(nproc)}
bash "$top/scripts/deps.sh" @packages-lint
cd "$top"
status=0

mapfile -t sources < <(git ls-files '*.cpp' '*.h')
clang-format --dry-run -Werror "${sources[@]}" || status=1

mapfile -t scripts < <(git ls-files '*.sh' '*.sh.in' .ci/run)
shellcheck -x "${scripts[@]}" || status=1
for program in $(git ls-files '*.py'); do
    python3 -c 'import ast, sys; ast.parse(open(sys.argv[1]).read(), sys.argv[1])' "$program" ||
        status=1
done
# A program held in a heredoc is never linted: one longer than a few lines belongs in a file of its
# own beside its script.
awk -v most=15 '
    FNR == 1 { tag = "" }
    tag == "" && match($0, /(^|[^<])<<-?[\047"]?[A-Za-z_]+/) {
        tag = substr($0, RSTART, RLENGTH); sub(/^.*<</, "", tag); gsub(/[\047"-]/, "", tag)
        start = FNR; next
    }
    tag != "" && $0 ~ "^[ \t]*" tag "$" {
        if (FNR - start - 1 > most)
            { print FILENAME ":" start ": a heredoc of " FNR - start - 1 " lines"; long = 1 }
        tag = ""
    }
    END { exit long }' "${scripts[@]}" || status=1

# Of the folders that clang-tidy reads, the files that this system's build compiles (the Windows
# file access is left out on Linux, the vector kernels off x86-64).
cmake -S "$top" -B "$build" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
mapfile -t compiled < <(git ls-files 'app/*.cpp' 'dial/*.cpp' 'model/*.cpp' 'interaction/*.cpp' \
    'toolkit/*.cpp' 'tools/*.cpp' | while read -r file; do
    grep -q "\"file\": \"$top/$file\"" "$build/compile_commands.json" && echo "$file"
done)
# clang reads no precompiled header of gcc's: clang-tidy takes the compile database without them,
# so that each file is also checked to include what it uses itself.
database=$(mktemp -d)
trap 'rm -rf "$database"' EXIT
sed -E 's/ -Winvalid-pch -include [^ ]*\/cmake_pch\.hxx//g' "$build/compile_commands.json" \
    >"$database/compile_commands.json"
# clang-tidy counts the warnings it leaves out, on every file.
printf '%s\n' "${compiled[@]}" | xargs -P "$jobs" -n 1 clang-tidy -p "$database" --quiet \
    2> >(grep -v -E '^[0-9]+ warnings? generated\.$' >&2) || status=1
[ "$status" -eq 0 ] && echo "lint: clean"
exit "$status"
