#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The whole Windows build in one command: installs what it needs, provides Qt, libjpeg-turbo
# and Google Benchmark for 64-bit Windows in a cache outside the tree, cross-builds the
# program, its tests and the benchmark with MinGW-w64, runs every test under Wine, checks the
# program's window under Wine against the Linux build's, makes the zip, the installer and the
# MSI, signed where a certificate is given, and tries them under Wine.
#   VILOR_WIN_CACHE   the cache folder (default ~/.cache/vilor3-win64)
#   VILOR_QT_ARCHIVE  a ready-built Qt (see windows-qt.sh); empty: Qt is built from source
#   VILOR_JOBS        parallel compile jobs (default: the number of processors)
#   VILOR_SIGN_PFX    a code-signing certificate with its key (PKCS#12) to sign with, and
#   VILOR_SIGN_PASSWORD  its password (see sign.sh); without it nothing is signed
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
export VILOR_WIN_CACHE=${VILOR_WIN_CACHE:-$HOME/.cache/vilor3-win64}
cache=$VILOR_WIN_CACHE
jobs=${VILOR_JOBS:-$(nproc)}
qt=$cache/qt-6.4.2-mingw64
deps=$cache/mingw64
build=$cache/build

bash "$top/scripts/deps.sh" @packages-windows
bash "$top/scripts/steps/deb-src.sh"
VILOR_JOBS=$jobs bash "$top/scripts/steps/windows-qt.sh"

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

# A build folder serves one source tree; one left by another clone starts afresh.
fresh_for_tree()
{
    if [ -f "$1/CMakeCache.txt" ] &&
        ! grep -qxF "CMAKE_HOME_DIRECTORY:INTERNAL=$top" "$1/CMakeCache.txt"; then
        rm -rf "$1"
    fi
}
fresh_for_tree "$build"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw64.cmake" -DCMAKE_PREFIX_PATH="$qt;$deps" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake "${launcher[@]}"
cmake --build "$build" --parallel "$jobs"

# Wine's prefixes in the cache, made once, without the prompts for Mono and Gecko: one for the
# tests, and one for the program on the virtual screens, whose Wine processes must all have
# ended before the next screen, since they keep the screen they first met.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wine hands the program its arguments and file names in the locale's encoding.
export LC_ALL=C.UTF-8
for prefix in wine wine-desktop; do
    [ -f "$cache/$prefix/system.reg" ] || WINEPREFIX=$cache/$prefix wineboot -i
done
WINEPREFIX=$cache/wine ctest --test-dir "$build" --output-on-failure -j"$jobs"
WINEPREFIX=$cache/wine-desktop bash "$top/scripts/steps/windows-bench.sh" "$build"
export WINEPREFIX=$cache/wine-desktop

# The program itself under Wine with the windows platform, against the Linux build's: the
# same dial, at rest and after a setting, and "Выход" ends it with exit code 0.
# shellcheck source=scripts/lib/native-build.sh
source "$top/scripts/lib/native-build.sh"
native_build "$cache/build-linux" -DBUILD_TESTING=OFF "${launcher[@]}"
cmake --build "$native" --target vilor3 --parallel "$jobs"
shots=$cache/shots
rm -rf "$shots"
# Runs COMMAND in FOLDER on a virtual screen of its own; shots in $shots/NAME.
drive()
{
    local name=$1 folder=$2
    shift 2
    local status=0
    (cd "$folder" && xvfb-run -a -s "-screen 0 1024x768x24" \
        bash "$top/scripts/session/drive-program.sh" "$shots/$name" "$@") || status=$?
    # What a failed run left behind in the prefix ends with it.
    [ "$status" -eq 0 ] || wineserver -k
    wineserver -w
    return "$status"
}
same_dial()
{
    local shot differing
    for shot in rest set; do
        differing=$(compare -metric AE "$shots/linux/$shot.png" "$shots/$1/$shot.png" \
            "$shots/$1/diff-$shot.png" 2>&1) || true
        if [ "$differing" != 0 ]; then
            echo "The dial under Wine ($1, $shot) differs from Linux's in $differing pixels" >&2
            exit 1
        fi
    done
    echo "The dial under Wine ($1) is the Linux build's, pixel for pixel: $shots/$1"
}
drive linux "$top/assets" "$native/app/vilor3"
drive build "$top/assets" "$build/wine-run.sh" "$build/app/vilor3.exe"
same_dial build
bash "$top/scripts/steps/windows-frame.sh" "$build" "$shots/frame"

(cd "$build" && cpack)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
zip=$build/vilor3-$version-win64.zip
setup=$build/vilor3-$version-win64-setup.exe

# The zip unpacked in a folder with spaces, brackets and Cyrillic in its name runs from there
# with nothing but what it holds.
odd="$WINEPREFIX/drive_c/Учебные программы (x86)/ВИЛОР 3"
rm -rf "$odd" && mkdir -p "$odd"
(cd "$odd" && cmake -E tar xf "$zip")
drive zip "$odd/vilor3-$version-win64" wine vilor3.exe
same_dial zip

# The MSI from the same files; the installer and the MSI tried as users and administrators
# would (windows-install.sh, in a Wine prefix of its own).
msi=$build/vilor3-$version-win64.msi
bash "$top/scripts/steps/windows-msi.sh" "$build" "$version" "$msi"
# shellcheck source=scripts/steps/windows-install.sh
source "$top/scripts/steps/windows-install.sh"

echo "Windows zip:       $zip ($(du -h "$zip" | cut -f1))"
echo "Windows installer: $setup ($(du -h "$setup" | cut -f1))"
echo "Windows MSI:       $msi ($(du -h "$msi" | cut -f1))"
if [ -n "${VILOR_SIGN_PFX:-}" ]; then
    echo "Signed with $VILOR_SIGN_PFX: the program, the installer, its uninstaller and the MSI."
else
    echo "Unsigned: no VILOR_SIGN_PFX given, so the program, the installer and the MSI are not signed."
fi
