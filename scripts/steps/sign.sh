#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Signs Windows files (programs, installers, MSIs) in place with osslsigncode, where
# VILOR_SIGN_PFX names a code-signing certificate with its key (a PKCS#12 file) and
# VILOR_SIGN_PASSWORD holds its password; without VILOR_SIGN_PFX it leaves them as they are.
# Usage: sign.sh FILE...
set -euo pipefail
[ -n "${VILOR_SIGN_PFX:-}" ] || exit 0
# osslsigncode writes only a new file, which is then written over the signed one, so that it
# keeps its permissions.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for file in "$@"; do
    rm -f "$scratch/signed"
    # The password goes by a pipe, not on a command line that any process may read.
    if ! osslsigncode sign -pkcs12 "$VILOR_SIGN_PFX" \
        -readpass <(printf '%s' "${VILOR_SIGN_PASSWORD:-}") -n "ВИЛОР-3" -h sha256 \
        -in "$file" -out "$scratch/signed" >/dev/null; then
        echo "sign.sh: cannot sign $file with $VILOR_SIGN_PFX" >&2
        exit 1
    fi
    cat "$scratch/signed" >"$file"
done
