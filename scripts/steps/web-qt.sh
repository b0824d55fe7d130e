#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Provides Qt 6.4.2 for WebAssembly (static, no threads) in the browser build's cache: unpacked
# from the ready-built archive when there is one, else built from Debian's qt6-base source with
# Debian's emscripten and host tools. Later runs find it there and do nothing.
#   VILOR_WEB_CACHE       the cache folder (default ~/.cache/vilor3-wasm)
#   VILOR_WEB_QT_ARCHIVE  the archive (default ../shared/toolchains/qt-6.4.2-wasm.tar.xz);
#                         empty: build from source
#   VILOR_JOBS            parallel compile jobs (default: the number of processors)
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=scripts/lib/qt-archive.sh
source "$top/scripts/lib/qt-archive.sh"
# shellcheck source=scripts/lib/web-env.sh
source "$top/scripts/lib/web-env.sh"
archive=${VILOR_WEB_QT_ARCHIVE-$top/../shared/toolchains/qt-6.4.2-wasm.tar.xz}
jobs=${VILOR_JOBS:-$(nproc)}
prefix=$web_cache/qt-6.4.2-wasm

# Builds Qt from Debian's qt6-base source and installs it at the prefix.
build_from_source()
{
    local src qtsrc build
    echo "Qt for WebAssembly: building from Debian's qt6-base source (about 40 minutes on three cores)"
    bash "$top/scripts/steps/deb-src.sh"
    bash "$top/scripts/deps.sh" dpkg-dev qt6-base-dev-tools cmake ninja-build emscripten
    src=$web_cache/src
    rm -rf "$src" && mkdir -p "$src"
    (cd "$src" && apt-get source qt6-base=6.4.2+dfsg-10)
    qtsrc=$(find "$src" -maxdepth 1 -type d -name 'qt6-base-*' | head -n1)
    build=$web_cache/build-qt
    rm -rf "$build" && mkdir -p "$build"
    (cd "$build" && "$qtsrc/configure" -prefix "$prefix" -platform wasm-emscripten \
        -qt-host-path /usr -release -static -nomake examples -nomake tests \
        -no-feature-thread -no-dbus -no-icu -no-glib -no-pkg-config -no-zstd -qt-zlib \
        -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre -qt-doubleconversion \
        -no-feature-sql -no-feature-network -no-feature-printsupport -no-feature-concurrent \
        -no-feature-xml -no-feature-testlib -- -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake)
    cmake --build "$build" --parallel "$jobs"
    cmake --install "$build"
    rm -rf "$build" "$src"
}

provide_qt "Qt for WebAssembly" "$prefix" "$archive" build_from_source lib bin mkspecs
qt_ready "Qt for WebAssembly" "$prefix" lib/libQt6Core.a lib/libQt6Gui.a lib/libQt6Widgets.a \
    lib/libQt6BundledLibjpeg.a include/QtJpeg/jpeglib.h plugins/platforms/libqwasm.a \
    lib/cmake/Qt6/qt.toolchain.cmake
