#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails where the fuzzer's committed seed corpus is not what fuzz/make_corpus.py writes, file for
# file; skipped (77) without python3.
set -euo pipefail
top=${1:?usage: check_fuzz_corpus.sh SOURCE_DIR}
if ! command -v python3 >/dev/null; then
    echo "SKIP: python3 is not installed"
    exit 77
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
python3 "$top/fuzz/make_corpus.py" "$out"
diff -r "$out" "$top/fuzz/corpus"
echo "the seed corpus is the generator's: $(find "$out" -type f | wc -l) files"
