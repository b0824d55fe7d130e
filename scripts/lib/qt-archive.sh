# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the scripts that provide a Qt in a cache: from a ready-built archive, else built
# from source.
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

# provide_qt NAME PREFIX ARCHIVE BUILD FOLDER...: unless PREFIX holds a Qt made ready before,
# unpacks ARCHIVE beside PREFIX where there is one, relocated below the FOLDERs, else runs the
# function BUILD, which installs Qt at PREFIX from source. NAME says which Qt.
provide_qt()
{
    local name=$1 prefix=$2 archive=$3 build=$4
    shift 4
    [ -f "$prefix/.vilor3-ready" ] && return 0
    mkdir -p "$(dirname "$prefix")"
    rm -rf "$prefix"
    if [ -n "$archive" ] && [ -f "$archive" ]; then
        echo "$name: unpacking $archive"
        tar -C "$(dirname "$prefix")" -xJf "$archive"
        relocate_qt "$prefix" "$@"
    else
        "$build"
    fi
}

# qt_ready NAME PREFIX FILE...: a Qt that has every FILE below PREFIX is marked ready.
qt_ready()
{
    local name=$1 prefix=$2 f
    shift 2
    for f in "$@"; do
        [ -f "$prefix/$f" ] || { echo "$name lacks $f" >&2; exit 1; }
    done
    touch "$prefix/.vilor3-ready"
    echo "$name: $prefix"
}
