#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Signs a copy of the built program through sign.sh, as a release is signed, with a throwaway
# self-signed code-signing certificate, and checks the signature with osslsigncode: it verifies,
# it names the signer, and a changed byte breaks it. Without a certificate, and with a wrong
# password, the file stays as it was. Skipped (77) without osslsigncode or openssl.
# Usage: check_signing.sh PROGRAM SIGN_SCRIPT
set -euo pipefail
program=$1
sign=$2
for tool in osslsigncode openssl; do
    command -v "$tool" >/dev/null || { echo "$tool is missing"; exit 77; }
done
fail()
{
    echo "$*" >&2
    exit 1
}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
openssl req -x509 -newkey rsa:2048 -nodes -keyout key.pem -out cert.pem -days 1 \
    -subj "/CN=vilor3 throwaway signer" -addext extendedKeyUsage=codeSigning \
    -addext keyUsage=digitalSignature 2>/dev/null
openssl pkcs12 -export -inkey key.pem -in cert.pem -out signer.pfx -passout pass:throwaway

cp "$program" unsigned.exe
VILOR_SIGN_PFX='' bash "$sign" unsigned.exe
cmp -s "$program" unsigned.exe || fail "sign.sh changed the file without a certificate"
if osslsigncode verify -CAfile cert.pem -in unsigned.exe >/dev/null 2>&1; then
    fail "The unsigned program verifies"
fi

cp "$program" wrong.exe
if VILOR_SIGN_PFX=signer.pfx VILOR_SIGN_PASSWORD=wrong bash "$sign" wrong.exe 2>/dev/null; then
    fail "sign.sh signed with a wrong password"
fi
cmp -s "$program" wrong.exe || fail "A failed signing changed the file"

cp "$program" signed.exe
VILOR_SIGN_PFX=signer.pfx VILOR_SIGN_PASSWORD=throwaway bash "$sign" signed.exe
osslsigncode verify -CAfile cert.pem -in signed.exe >verify.txt 2>&1 ||
    { cat verify.txt; fail "The signed program does not verify"; }
grep -q 'Subject: /CN=vilor3 throwaway signer' verify.txt || fail "The signature names another signer"
grep -E 'Signature verification|Number of verified' verify.txt

# One byte of the code changed, in the middle of the file, well before the signature.
cp signed.exe changed.exe
printf 'X' | dd of=changed.exe bs=1 seek=$(($(stat -c %s "$program") / 2)) conv=notrunc 2>/dev/null
if osslsigncode verify -CAfile cert.pem -in changed.exe >/dev/null 2>&1; then
    fail "A changed program still verifies"
fi
