#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Provides Qt 6.4.2 for 64-bit Windows in the Windows build's cache: unpacked from the
# ready-built archive when there is one, else built from Debian's qt6-base source with
# Debian's own host tools. Later runs find it there and do nothing.
#   VILOR_WIN_CACHE   the cache folder (default ~/.cache/vilor3-win64)
#   VILOR_QT_ARCHIVE  the archive (default ../shared/toolchains/qt-6.4.2-mingw64.tar.xz);
#                     empty: build from source
#   VILOR_JOBS        parallel compile jobs (default: the number of processors)
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=scripts/lib/qt-archive.sh
source "$top/scripts/lib/qt-archive.sh"
cache=${VILOR_WIN_CACHE:-$HOME/.cache/vilor3-win64}
archive=${VILOR_QT_ARCHIVE-$top/../shared/toolchains/qt-6.4.2-mingw64.tar.xz}
jobs=${VILOR_JOBS:-$(nproc)}
prefix=$cache/qt-6.4.2-mingw64

# Builds Qt from Debian's qt6-base source and installs it at the prefix.
build_from_source()
{
    local src qtsrc build integration launcher
    echo "Qt for Windows: building from Debian's qt6-base source (about an hour on two cores)"
    bash "$top/scripts/steps/deb-src.sh"
    bash "$top/scripts/deps.sh" dpkg-dev qt6-base-dev-tools cmake ninja-build \
        g++-mingw-w64-x86-64-posix
    src=$cache/src
    rm -rf "$src" && mkdir -p "$src"
    (cd "$src" && apt-get source qt6-base=6.4.2+dfsg-10)
    qtsrc=$(find "$src" -maxdepth 1 -type d -name 'qt6-base-*' | head -n1)
    # With direct2d off, QtGui leaves out the DirectWrite font database that the windows
    # platform plugin refers to when directwrite3 is on; the plugin then takes the GDI one.
    integration=$qtsrc/src/plugins/platforms/windows/qwindowsintegration.cpp
    sed -i 's/^#if QT_CONFIG(directwrite3)$/#if QT_CONFIG(directwrite3) \&\& QT_CONFIG(direct2d)/' \
        "$integration"
    [ "$(grep -c '^#if QT_CONFIG(directwrite3) && QT_CONFIG(direct2d)$' "$integration")" -eq 2 ] || {
        echo "The DirectWrite mend no longer fits $integration" >&2
        exit 1
    }
    launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache
                                              -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    build=$cache/build-qt
    rm -rf "$build" && mkdir -p "$build"
    (cd "$build" && "$qtsrc/configure" -prefix "$prefix" -release -shared \
        -nomake examples -nomake tests -no-opengl -no-dbus -no-icu -no-glib -no-pkg-config \
        -no-zstd -qt-zlib -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre \
        -qt-doubleconversion -no-feature-sql -no-feature-network -no-feature-printsupport \
        -no-feature-concurrent -no-feature-xml -no-feature-tabletevent -no-feature-direct2d \
        -no-feature-vulkan -qt-host-path /usr -- -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw64.cmake" \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake "${launcher[@]}")
    cmake --build "$build" --parallel "$jobs"
    cmake --install "$build" --strip
    rm -rf "$build" "$src"
}

provide_qt "Qt for Windows" "$prefix" "$archive" build_from_source lib
qt_ready "Qt for Windows" "$prefix" bin/Qt6Core.dll bin/Qt6Gui.dll bin/Qt6Widgets.dll \
    bin/Qt6Test.dll plugins/platforms/qwindows.dll plugins/platforms/qoffscreen.dll \
    plugins/styles/qwindowsvistastyle.dll lib/cmake/Qt6/Qt6Config.cmake
