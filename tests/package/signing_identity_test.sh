#!/usr/bin/env bash
# The signing identity of a release, as packaging/windows/sign.sh reads it
# from the environment: none (the release is unsigned, and says so), a
# PKCS#12 file, or a certificate with its key. An identity given by halves,
# twice, or naming a file that is not there is an error, and the release
# stops before it builds anything: it never comes out unsigned when a
# signature was asked for.
# Usage: signing_identity_test.sh
set -u
. "$(dirname "${BASH_SOURCE[0]}")/../e2e/opening.sh"
need_command git git
begin
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
. "$root/tests/package/enabled_check.sh"
# Only their presence counts here; the signing itself is checked on a real
# release (release_test.sh).
: >"$work/id.p12"
: >"$work/cert.pem"
: >"$work/key.pem"

# status | message part | the identity's variables
cases=(
  "1||"
  "0||JETZT_SIGN_PKCS12=$work/id.p12"
  "0||JETZT_SIGN_PKCS12=$work/id.p12 JETZT_SIGN_PASSWORD=secret"
  "0||JETZT_SIGN_CERT=$work/cert.pem JETZT_SIGN_KEY=$work/key.pem"
  "2|no such file|JETZT_SIGN_PKCS12=$work/missing.p12"
  "2|no such file|JETZT_SIGN_CERT=$work/missing.pem JETZT_SIGN_KEY=$work/key.pem"
  "2|go together|JETZT_SIGN_CERT=$work/cert.pem"
  "2|go together|JETZT_SIGN_KEY=$work/key.pem"
  "2|give one identity|JETZT_SIGN_PKCS12=$work/id.p12 JETZT_SIGN_CERT=$work/cert.pem"
)
unset JETZT_SIGN_PKCS12 JETZT_SIGN_CERT JETZT_SIGN_KEY JETZT_SIGN_PASSWORD
for entry in "${cases[@]}"; do
  IFS='|' read -r want message variables <<<"$entry"
  check_enabled "$root/packaging/windows/sign.sh" "$want" "$message" "$variables"
done

# Half an identity, or one whose file is not there, stops the release at
# once: no release folder, nothing built. The release runs in a copy of the
# checkout that holds only what it reads before building (no CMake
# project), so that a check that came after the build fails there.
. "$root/tests/package/release_copy.sh"
checkout=$work/checkout
release_copy "$checkout"
commit_copy "$checkout"
# message part | the identity's variables
refusals=(
  "JETZT_SIGN_CERT and JETZT_SIGN_KEY go together|JETZT_SIGN_CERT=$work/cert.pem"
  "JETZT_SIGN_KEY=$work/missing.pem: no such file|JETZT_SIGN_CERT=$work/cert.pem JETZT_SIGN_KEY=$work/missing.pem"
  "JETZT_SIGN_CERT=$work/missing.pem: no such file|JETZT_SIGN_CERT=$work/missing.pem JETZT_SIGN_KEY=$work/key.pem"
  "JETZT_SIGN_PKCS12=$work/missing.p12: no such file|JETZT_SIGN_PKCS12=$work/missing.p12 JETZT_SIGN_PASSWORD=secret"
)
for entry in "${refusals[@]}"; do
  IFS='|' read -r message variables <<<"$entry"
  status=0
  # shellcheck disable=SC2086 # the variables are words
  env $variables SOURCE_DATE_EPOCH=1767225600 "$checkout/tools/release.sh" -o "$work/release" windows msi \
    >"$work/out" 2>&1 || status=$?
  [ "$status" != 0 ] || fail "a release with '$variables' succeeded"
  [ "$(wc -l <"$work/out")" = 1 ] && grep -qF "$message" "$work/out" ||
    fail "a release with '$variables' says '$(cat "$work/out")'"
  [ ! -e "$work/release" ] || fail "a release with '$variables' made $work/release"
  [ ! -e "$checkout/build" ] || fail "a release with '$variables' built in $checkout/build"
done

expect_summary "signing identities, and releases given half of one or one with a missing file"
