#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds everything and runs every test: the Release build, the
# same tests built with AddressSanitizer and UndefinedBehaviorSanitizer, a short run of the
# bitmap fuzzer, and the lint.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=${VILOR_JOBS:-$(nproc)}
bash "$top/scripts/deps.sh" @packages @packages-test @packages-lint

cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$top/build" -j"$jobs"
# -O1 and line tables alone (-g1): the reports keep their stack traces with file and line, inlined
# calls included, and the build takes a quarter less.
cmake -S "$top" -B "$top/build-sanitize" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVILOR_SANITIZE=ON \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG"
cmake --build "$top/build-sanitize" -j"$jobs"

bash "$top/scripts/fuzz.sh" 60

ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions="$top/scripts/data/lsan.supp" \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$top/build-sanitize" --output-on-failure -j"$jobs"
ctest --test-dir "$top/build" --output-on-failure -j"$jobs"
VILOR_JOBS=$jobs bash "$top/scripts/lint.sh" "$top/build"
