# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced: the environment that Debian's emscripten 3.1.6 needs on Debian 12, whose node is 20.
# Qt's configure and toolchain look for the compiler under $EMSDK/upstream/emscripten, so EMSDK
# is a folder in the cache that points there at Debian's emscripten.
#   VILOR_WEB_CACHE   the cache folder (default ~/.cache/vilor3-wasm)
web_cache=${VILOR_WEB_CACHE:-$HOME/.cache/vilor3-wasm}
export EMSDK=$web_cache/emsdk
if [ ! -e "$EMSDK/upstream/emscripten" ]; then
    mkdir -p "$EMSDK/upstream"
    ln -sfn /usr/share/emscripten "$EMSDK/upstream/emscripten"
    cp /usr/share/emscripten/.emscripten "$EMSDK/.emscripten"
fi
# Debian's acorn for the optimiser; node 20's fetch breaks the generated loader (and with it
# CMake's check_type_size); emscripten's Python.
export NODE_PATH=/usr/share/nodejs
export NODE_OPTIONS=--no-experimental-fetch
export EMSDK_PYTHON=/usr/bin/python3
