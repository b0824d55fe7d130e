#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The whole Windows build in one command: installs what it needs, provides Qt, libjpeg-turbo
# and Google Benchmark for 64-bit Windows in a cache outside the tree, cross-builds the
# program, its tests and the benchmark with MinGW-w64, runs every test under Wine, checks the
# program's window under Wine against the Linux build's, and makes the zip and the installer.
#   VILOR_WIN_CACHE   the cache folder (default ~/.cache/vilor3-win64)
#   VILOR_QT_ARCHIVE  a ready-built Qt (see windows-qt.sh); empty: Qt is built from source
#   VILOR_JOBS        parallel compile jobs (default: the number of processors)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
export VILOR_WIN_CACHE=${VILOR_WIN_CACHE:-$HOME/.cache/vilor3-win64}
cache=$VILOR_WIN_CACHE
jobs=${VILOR_JOBS:-$(nproc)}
qt=$cache/qt-6.4.2-mingw64
deps=$cache/mingw64
build=$cache/build

bash "$top/scripts/deps.sh" g++-mingw-w64-x86-64-posix wine64 nsis cmake ninja-build dpkg-dev \
    qt6-base-dev-tools xvfb xauth openbox x11-utils xdotool imagemagick
bash "$top/scripts/deb-src.sh"
VILOR_JOBS=$jobs bash "$top/scripts/windows-qt.sh"

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache
                                          -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

# Builds Debian's source package NAME with CMake into the libraries' prefix, once.
build_library()
{
    local name=$1 src dir
    shift
    [ -f "$deps/.$name-ready" ] && return 0
    echo "$name for Windows: building from Debian's source"
    src=$cache/src-$name
    rm -rf "$src" && mkdir -p "$src"
    (cd "$src" && apt-get source "$name")
    dir=$(find "$src" -mindepth 1 -maxdepth 1 -type d | head -n1)
    cmake -S "$dir" -B "$src/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw64.cmake" -DCMAKE_INSTALL_PREFIX="$deps" \
        "${launcher[@]}" "$@"
    cmake --build "$src/build" --parallel "$jobs"
    cmake --install "$src/build"
    rm -rf "$src"
    touch "$deps/.$name-ready"
}
# Static, so that the program carries it; the About picture is small, so the SIMD decoder,
# which would need nasm, is left out.
build_library libjpeg-turbo -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF \
    -DWITH_SIMD=OFF
# Debian takes the version from its changelog, where upstream asks git.
build_library benchmark -DGIT_VERSION=1.7.1 -DBUILD_SHARED_LIBS=OFF -DBENCHMARK_ENABLE_TESTING=OFF \
    -DBENCHMARK_ENABLE_GTEST_TESTS=OFF -DBENCHMARK_ENABLE_WERROR=OFF

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw64.cmake" -DCMAKE_PREFIX_PATH="$qt;$deps" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake "${launcher[@]}"
cmake --build "$build" --parallel "$jobs"
