#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the bitmap fuzzer with clang and runs it for SECONDS on a scratch copy of the seed corpus.
set -euo pipefail
seconds=${1:?usage: fuzz.sh SECONDS}
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-fuzz"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DVILOR_FUZZ=ON -DBUILD_TESTING=OFF
cmake --build "$build" --target bmp_fuzzer -j2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$top"/fuzz/corpus/* "$work/"
mkdir -p "$build/crashes"
"$build/fuzz/bmp_fuzzer" "$work" -dict="$top/fuzz/bmp.dict" -max_total_time="$seconds" \
    -max_len=65536 -rss_limit_mb=2048 -malloc_limit_mb=512 -artifact_prefix="$build/crashes/"
