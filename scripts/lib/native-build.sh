# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced, with top the tree's folder: the machine's own Release build that another platform's
# program is held against.
# native_build FALLBACK [CMAKE_ARGUMENT...] sets native to test.sh's Release build ($top/build)
# where there is one for this tree (CI has just made it), else to FALLBACK, configured with the
# arguments; a FALLBACK left by another clone starts afresh. The caller builds what it needs there.
native_build()
{
    local fallback=$1
    shift
    native=${top:?}/build
    if grep -qxF "CMAKE_HOME_DIRECTORY:INTERNAL=$top" "$native/CMakeCache.txt" 2>/dev/null &&
        grep -qxF CMAKE_BUILD_TYPE:STRING=Release "$native/CMakeCache.txt"; then
        return 0
    fi
    native=$fallback
    if [ -f "$native/CMakeCache.txt" ] &&
        ! grep -qxF "CMAKE_HOME_DIRECTORY:INTERNAL=$top" "$native/CMakeCache.txt"; then
        rm -rf "$native"
    fi
    cmake -S "$top" -B "$native" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
}
