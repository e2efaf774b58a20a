#!/usr/bin/env bash
# Checks a release folder as tools/release.sh writes it, the way a user or a
# company's software desk takes it:
# - `sha256sum -c SHA256SUMS` passes, and every other file of the folder has
#   exactly one line in it (SHA256SUMS and its signature SHA256SUMS.asc none);
# - given the CA of the signing identity: every Authenticode signature
#   verifies against it (osslsigncode verify): both installers, both
#   programs in the archive and the program inside each installer;
# - the bills of materials and the winget and Scoop manifests match their
#   published schemas and the files beside them (validate_release.py), and
#   the CycloneDX bill passes CycloneDX's own validator (the npm package
#   @cyclonedx/cyclonedx-library at the versions of
#   tests/package/cyclonedx/package-lock.json, installed with npm ci into
#   build/cyclonedx-validator of the checkout, again only when the lock
#   file changed).
# Usage: release_test.sh RELEASE_DIR [CA_CERTIFICATE.pem]
set -u
release=$1 ca=${2-}
. "$(dirname "${BASH_SOURCE[0]}")/../e2e/opening.sh"
need_command sha256sum coreutils
need_command unzip unzip
need_command msiextract msitools
need_python_module jsonschema python3-jsonschema
need_python_module yaml python3-yaml
need_command dpkg-deb dpkg
need_command node nodejs
need_command npm nodejs
[ -z "$ca" ] || need_command osslsigncode osslsigncode
need_made "tools/release.sh -o $release" "$release/SHA256SUMS"
begin
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# --- SHA256SUMS -----------------------------------------------------------------
(cd "$release" && sha256sum --strict -c SHA256SUMS) >"$work/sums" 2>&1 ||
  { fail "sha256sum -c SHA256SUMS:"; cat "$work/sums"; }
(cd "$release" && find . -maxdepth 1 -type f -printf '%P\n' | LC_ALL=C sort) >"$work/files"
# The name after the hash and its two separators, each file as often as listed.
while read -r file; do
  lines=$(sed 's/^[0-9a-f]\{64\} [ *]//' "$release/SHA256SUMS" | grep -cxF -- "$file")
  # SHA256SUMS.asc, the signature of SHA256SUMS, is made after it.
  if [ "$file" = SHA256SUMS ] || [ "$file" = SHA256SUMS.asc ]; then
    [ "$lines" = 0 ] || fail "SHA256SUMS lists $file"
  else
    [ "$lines" = 1 ] || fail "SHA256SUMS lists $file $lines times"
  fi
done <"$work/files"

# --- Signatures ------------------------------------------------------------------
if [ -n "$ca" ]; then
  shopt -s nullglob
  mkdir "$work/programs"
  zips=("$release"/*.zip) msis=("$release"/*.msi)
  for zip in "${zips[@]}"; do
    unzip -q "$zip" '*.exe' -d "$work/programs/$(basename "$zip")"
  done
  for msi in "${msis[@]}"; do
    msiextract -C "$work/programs/$(basename "$msi")" "$msi" >/dev/null
  done
  mapfile -t programs < <(find "$work/programs" -name '*.exe' | LC_ALL=C sort)
  # Two programs in an archive, one in an installer.
  [ "${#programs[@]}" = $((2 * ${#zips[@]} + ${#msis[@]})) ] ||
    fail "programs: ${programs[*]#"$work/programs/"}; expected 2 in each archive, 1 in each installer"
  signed=("${msis[@]}" "${programs[@]}")
  for file in "${signed[@]}"; do
    name=${file#"$work/programs/"}
    name=${name#"$release/"}
    if ! osslsigncode verify -CAfile "$ca" -in "$file" >"$work/verify" 2>&1; then
      fail "signature of $name:"
      tail -n 5 "$work/verify"
    elif ! grep -q '^Message digest algorithm *: SHA256' "$work/verify"; then
      fail "signature of $name: not SHA-256"
    fi
  done
fi

# --- Bills of materials and manifests ----------------------------------------------
validator=$here/../../build/cyclonedx-validator
if ! cmp -s "$here/cyclonedx/package-lock.json" "$validator/package-lock.json"; then
  rm -rf "$validator" && mkdir -p "$validator" &&
    cp "$here/cyclonedx/package.json" "$here/cyclonedx/package-lock.json" "$validator/" &&
    (cd "$validator" && npm ci --no-audit --no-fund >"$work/npm" 2>&1) ||
    { fail "npm ci of CycloneDX's validator in $validator:"; cat "$work/npm"; rm -rf "$validator"; }
fi
[ ! -d "$validator/node_modules" ] || cp "$here/cyclonedx/validate_cyclonedx.mjs" "$validator/"
/usr/bin/python3 "$here/validate_release.py" "$release" "$here/schemas" "$validator/validate_cyclonedx.mjs" \
  >"$work/validate" 2>&1 ||
  { fail "bills of materials and manifests:"; cat "$work/validate"; }

expect_summary "release $release: $(paste -sd ' ' "$work/files")"
