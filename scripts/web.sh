#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program for the browser: builds it with Qt for WebAssembly into one folder that any static
# server can serve (the page, the js, the wasm, the dial images) and a zip of that folder, then
# opens the folder in headless Chromium from a server on 127.0.0.1 and compares its window with
# the native build's, pixel for pixel (tests/web/test_page.py), and runs the model, turning and
# bitmap checks with the speed ratios in the browser against the native build's
# (tests/web/test_checks.py).
#   VILOR_WEB_BUILD   the build folder (default build-web in the tree)
#   VILOR_WEB_CACHE   Qt for WebAssembly's cache (default ~/.cache/vilor3-wasm; scripts/steps/web-qt.sh)
#   VILOR_JOBS        parallel compile jobs (default: the number of processors)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${VILOR_WEB_BUILD:-$top/build-web}
jobs=${VILOR_JOBS:-$(nproc)}
version=$(sed -n 's/^project(vilor3 VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")
name=vilor3-$version-web

# The native build's packages (the reference program), then the browser build's.
bash "$top/scripts/deps.sh" @packages @packages-web
bash "$top/scripts/steps/web-qt.sh"
# shellcheck source=scripts/lib/web-env.sh
source "$top/scripts/lib/web-env.sh"
qt=$web_cache/qt-6.4.2-wasm

"$qt/bin/qt-cmake" -S "$top" -B "$build/wasm" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_TESTING=OFF \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
    >/dev/null
cmake --build "$build/wasm" --target vilor3 web_checks --parallel "$jobs"
rm -rf "${build:?}/$name" "$build/$name.zip"
cmake --install "$build/wasm" --prefix "$build/$name" >/dev/null
(cd "$build" && zip -qr "$name.zip" "$name")

# The native program that the page is compared with.
# shellcheck source=scripts/lib/native-build.sh
source "$top/scripts/lib/native-build.sh"
native_build "$build/native"
cmake --build "$native" --target web_reference web_checks --parallel "$jobs"
python3 "$top/tests/web/test_page.py" "$build/$name" "$native/tests/web/web_reference" \
    "$top/assets"
python3 "$top/tests/web/test_checks.py" "$build/wasm/tests/web" "$native/tests/web/web_checks" \
    "$top/assets" "$top/fuzz/corpus"

wasm=$build/$name/vilor3.wasm
echo "The page's folder: $build/$name ($(du -sh "$build/$name" | cut -f1))"
echo "Its zip: $build/$name.zip ($(du -h "$build/$name.zip" | cut -f1))"
echo "vilor3.wasm: $(stat -c %s "$wasm") bytes, $(gzip -9c "$wasm" | wc -c) gzipped"
