#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails where a source file (C++, CMake, shell, Python, resource script) does not carry the
# licence line among its first two lines.
set -euo pipefail
top=${1:?usage: check_licence_lines.sh SOURCE_DIR}
cd "$top"
missing=0
while IFS= read -r -d '' f; do
    if ! head -2 "$f" | grep -q 'SPDX-License-Identifier: MIT'; then
        echo "no licence line: ${f#./}"
        missing=1
    fi
done < <(find . \( -path ./.git -o -path './build*' -o -path ./assets -o -path ./docs \
                  -o -path ./fuzz/corpus \) -prune -o -type f \
             \( -name '*.cpp' -o -name '*.h' -o -name '*.sh' -o -name '*.py' -o -name '*.cmake' \
                -o -name '*.rc' -o -name CMakeLists.txt -o -path ./.ci/run \) -print0)
exit "$missing"
