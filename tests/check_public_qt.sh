#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks that the program reaches Qt through its public API alone, so that it builds and runs on
# any Qt 6: no source of the program includes one of Qt's private or platform headers, no library
# of it links Qt's private modules, and, for an ELF program, the binary takes no symbol of Qt's
# private ABI (which would tie its package to one Qt version).
# Usage: check_public_qt.sh TOP [PROGRAM]
set -uo pipefail
top=$1
program=${2:-}
status=0
folders=(app dial model interaction toolkit)
mapfile -t cmake_files < <(cd "$top" && find "${folders[@]}" -name CMakeLists.txt)

if (cd "$top" && grep -rnE '^\s*#\s*include\s*[<"](private|qpa)/' "${folders[@]}"); then
    echo "the program includes Qt's private or platform headers"
    status=1
fi
if (cd "$top" && grep -nE 'Qt6::[A-Za-z]+Private' "${cmake_files[@]}"); then
    echo "the program links Qt's private modules"
    status=1
fi
if [[ -n $program ]] && readelf -h "$program" >/dev/null 2>&1; then
    if readelf --dyn-syms -W "$program" | grep -F '@Qt_6_PRIVATE_API'; then
        echo "$program takes symbols of Qt's private ABI"
        status=1
    fi
fi
exit $status
