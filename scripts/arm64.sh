#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The 64-bit ARM Linux build in one command: adds Debian's arm64 architecture beside this
# machine's and installs what the build needs, cross-builds the program and its tests with
# cmake/aarch64.cmake, runs every test under qemu, makes the package vilor3_<version>_arm64.deb
# and, run as root, tries it with check-deb.sh against this machine's own build of the program.
#   VILOR_JOBS  parallel compile jobs and tests (default: the number of processors)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=${VILOR_JOBS:-$(nproc)}
build=$top/build-arm64

# With the package check's, so that a first run installs in one apt-get call.
bash "$top/scripts/deps.sh" @packages-arm64 @packages-check-deb

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache
                                          -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$top/cmake/aarch64.cmake" "${launcher[@]}"
cmake --build "$build" --parallel "$jobs"
# CTest starts each test through the toolchain's emulator.
ctest --test-dir "$build" --output-on-failure -j"$jobs"

(cd "$build" && cpack -G DEB)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb=$build/vilor3_${version}_arm64.deb
[ -f "$deb" ] || { echo "CPack made no $deb" >&2; exit 1; }
dpkg-deb -f "$deb" Architecture Depends

# The program as packaged, stripped, and the package.
program_bytes=$(dpkg-deb -c "$deb" | awk '$6 == "./usr/bin/vilor3" { print $3 }')
echo "arm64 package: $deb ($(du -h "$deb" | cut -f1)); program $((program_bytes / 1024)) KiB"

if [ "$(id -u)" -ne 0 ]; then
    echo "Run as root to try the package with scripts/check-deb.sh."
    exit 0
fi
# The dial of the installed package under qemu is to be this machine's build's.
# shellcheck source=scripts/lib/native-build.sh
source "$top/scripts/lib/native-build.sh"
native_build "$top/build-arm64-native" -DBUILD_TESTING=OFF "${launcher[@]}"
cmake --build "$native" --target vilor3 --parallel "$jobs"
bash "$top/scripts/check-deb.sh" "$deb" "$native/app/vilor3"
