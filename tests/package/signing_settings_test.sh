#!/usr/bin/env bash
# The settings of a signed release beside the signing identity, checked
# before anything is built: the time-stamp server (JETZT_SIGN_TIMESTAMP_URL,
# packaging/windows/sign.sh --enabled) must be an http(s) address and comes
# with an identity; the OpenPGP key (JETZT_GPG_KEY, packaging/openpgp.sh
# --enabled) must be a secret key of GNUPGHOME that can sign. A release
# given a setting that fails stops at once with that setting's one-line
# reason and makes no release folder.
# Usage: signing_settings_test.sh
set -u
. "$(dirname "${BASH_SOURCE[0]}")/../e2e/opening.sh"
need_command gpg gnupg
begin
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
. "$here/throwaway_signers.sh"
. "$here/enabled_check.sh"
unset JETZT_SIGN_PKCS12 JETZT_SIGN_CERT JETZT_SIGN_KEY JETZT_SIGN_PASSWORD JETZT_SIGN_TIMESTAMP_URL JETZT_GPG_KEY
export GNUPGHOME=$work/gnupg
openpgp_key "$GNUPGHOME" "jetzt release" || expect_summary
# A key whose only part expired (made in 2000, valid for a day).
gpg --batch --faked-system-time '946684800!' --passphrase '' \
  --quick-gen-key "expired <old@example.org>" rsa2048 sign 1d >"$work/expired.log" 2>&1 ||
  fail "making an expired key: $(cat "$work/expired.log")"
: >"$work/id.p12"

# script | status | message part | variables
cases=(
  "windows/sign.sh|0||JETZT_SIGN_PKCS12=$work/id.p12 JETZT_SIGN_TIMESTAMP_URL=http://127.0.0.1:8080/tsa"
  "windows/sign.sh|0||JETZT_SIGN_PKCS12=$work/id.p12 JETZT_SIGN_TIMESTAMP_URL=https://tsa.example.org"
  "windows/sign.sh|2|an http:// or https:// address|JETZT_SIGN_PKCS12=$work/id.p12 JETZT_SIGN_TIMESTAMP_URL=ftp://tsa.example.org"
  "windows/sign.sh|2|an http:// or https:// address|JETZT_SIGN_PKCS12=$work/id.p12 JETZT_SIGN_TIMESTAMP_URL=tsa.example.org"
  "windows/sign.sh|2|needs a signing identity|JETZT_SIGN_TIMESTAMP_URL=http://tsa.example.org"
  "openpgp.sh|1||"
  "openpgp.sh|0||JETZT_GPG_KEY=jetzt@example.org"
  "openpgp.sh|2|no such secret key|JETZT_GPG_KEY=nobody@example.org"
  "openpgp.sh|2|cannot sign|JETZT_GPG_KEY=old@example.org"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r script want message variables <<<"$entry"
  check_enabled "$root/packaging/$script" "$want" "$message" "$variables"
done

# A release stops before it builds.
for variables in "JETZT_SIGN_PKCS12=$work/id.p12 JETZT_SIGN_TIMESTAMP_URL=ftp://tsa.example.org" \
  "JETZT_GPG_KEY=nobody@example.org"; do
  status=0
  # shellcheck disable=SC2086 # the variables are words
  env $variables "$root/tools/release.sh" -o "$work/release" linux >"$work/out" 2>&1 || status=$?
  [ "$status" != 0 ] || fail "a release with $variables succeeded"
  [ "$(wc -l <"$work/out")" = 1 ] || fail "a release with $variables says: $(cat "$work/out")"
  [ ! -e "$work/release" ] || fail "a release with $variables made $work/release"
done

expect_summary "time-stamp server and OpenPGP key settings, and releases given bad ones"
