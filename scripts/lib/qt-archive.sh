# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the scripts that provide a Qt from a ready-built archive.
# relocate_qt PREFIX FOLDER...: the archive was installed at another prefix; Qt's CMake packages
# find themselves relative to their own folder, and only a few files below the FOLDERs of
# PREFIX name the old prefix outright, which this rewrites to PREFIX.
relocate_qt()
{
    local prefix=$1 old
    shift
    old=$(sed -n 's/.*set(qtbi_orig_prefix "\(.*\)").*/\1/p' \
        "$prefix/lib/cmake/Qt6BuildInternals/QtBuildInternalsExtra.cmake")
    [ -n "$old" ] && [ "$old" != "$prefix" ] || return 0
    (cd "$prefix" && grep -rlIF "$old" "$@") | while read -r f; do
        sed -i "s|$old|$prefix|g" "$prefix/$f"
    done
}
