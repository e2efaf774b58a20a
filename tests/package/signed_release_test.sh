#!/usr/bin/env bash
# A release signed end to end with throw-away signers (throwaway_signers.sh):
# an Authenticode identity, an RFC 3161 time-stamp authority served on
# 127.0.0.1 by this script, and an OpenPGP key. The last commit is cloned
# and released twice (tools/release.sh linux windows msi): first with the
# identity alone, as a release without the new settings, then with all
# three (the second run builds nothing anew, it packs and signs). Checked:
# - the first: no SHA256SUMS.asc, no public key, no apt repository, no time
#   stamp; the script names what it did not sign;
# - the second as a user takes it (release_test.sh), and every Authenticode
#   signature (both installers, the programs of the archive and of each
#   installer) carries a time stamp that verifies against the authority's
#   CA, names the program (jetzt) and the build's web address, and an
#   installer's covers MsiDigitalSignatureEx;
# - the two differ only in their signatures: with every signature removed
#   (osslsigncode remove-signature), the packages, the programs and every
#   table and stream of the installers are the same bytes (an installer
#   lists its program's size and hash, which are checked to be its own
#   program's; its cabinet is compared by the files it holds), and the
#   archive's members have the same names, modes and times in one order;
# - SHA256SUMS.asc verifies with gpgv and the key file as README.md and
#   LIESMICH.md say, refuses a changed SHA256SUMS, and is the same bytes
#   when made again;
# - the apt repository (apt_repository_test.sh, as root) and the source
#   archive (source_archive_test.sh).
# Usage: signed_release_test.sh (from anywhere in the checkout)
set -u
. "$(dirname "${BASH_SOURCE[0]}")/../e2e/opening.sh"
need_command git git
need_command openssl openssl
need_command osslsigncode osslsigncode
need_command gpg gnupg
need_command gpgv gpgv
need_command apt-ftparchive apt-utils
need_command wixl wixl
need_command msidump msitools
need_command msiextract msitools
need_command unzip unzip
begin
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
. "$here/throwaway_signers.sh"
commit=$(git -C "$root" rev-parse HEAD)

mkdir "$work/signers"
authenticode_identity "$work/signers" || expect_summary
timestamp_authority "$work/signers" || expect_summary
openpgp_key "$work/gnupg" "jetzt release" || expect_summary
export GNUPGHOME=$work/gnupg
export JETZT_SIGN_PKCS12=$work/signers/signer.p12 JETZT_SIGN_PASSWORD=throw-away
unset JETZT_SIGN_CERT JETZT_SIGN_KEY JETZT_SIGN_TIMESTAMP_URL JETZT_GPG_KEY

src=$work/src
git clone -q "$root" "$src" && git -C "$src" checkout -q --detach "$commit" || { fail "cloning $commit"; expect_summary; }
release() {  # release DIR [VARIABLE=VALUE...]: tools/release.sh in the clone
  (cd "$src" && env "${@:2}" tools/release.sh -o "$1" linux windows msi) >"$1.log" 2>&1 ||
    { fail "tools/release.sh -o $1 ${*:2}:"; tail -n 20 "$1.log"; expect_summary; }
}
release "$work/plain"
release "$work/release" JETZT_SIGN_TIMESTAMP_URL="$tsa_url" JETZT_GPG_KEY="jetzt release"
website=$(sed -n 's/^JETZT_WEBSITE:[A-Z]*=//p' "$src/build/dist/windows-x64/CMakeCache.txt")

# --- Without a time-stamp server and a key: as before ---------------------------------
for file in SHA256SUMS.asc jetzt-archive-keyring.gpg apt; do
  [ ! -e "$work/plain/$file" ] || fail "a release without an OpenPGP key holds $file"
done
grep -qx 'no time stamps: .*(JETZT_SIGN_TIMESTAMP_URL).*' "$work/plain.log" ||
  fail "a release without a time-stamp server does not say so"
grep -qx 'no SHA256SUMS.asc and no apt repository: no OpenPGP key (JETZT_GPG_KEY)' "$work/plain.log" ||
  fail "a release without an OpenPGP key does not say so"
grep -q '^no \|^not signed' "$work/release.log" && fail "the signed release says: $(grep '^no \|^not ' "$work/release.log")"

# --- The signed release as a user takes it ------------------------------------------------
"$here/release_test.sh" "$work/release" "$work/signers/ca.pem" >"$work/release_test" 2>&1 ||
  { fail "release_test.sh of the signed release:"; cat "$work/release_test"; }

# programs_of RELEASE DIR: the programs of the archive and the installers
# into DIR, one folder each.
programs_of() {
  local file
  for file in "$1"/*.zip; do unzip -q "$file" '*.exe' -d "$2/$(basename "$file")"; done
  for file in "$1"/*.msi; do msiextract -C "$2/$(basename "$file")" "$file" >/dev/null; done
}
mkdir "$work/programs" "$work/plain-programs"
programs_of "$work/release" "$work/programs"
programs_of "$work/plain" "$work/plain-programs"
mapfile -t signed < <(ls "$work/release"/*.msi; find "$work/programs" -name '*.exe' | LC_ALL=C sort)
[ "${#signed[@]}" = 6 ] || fail "signed files: ${signed[*]}; expected 2 installers and 4 programs"
for file in "${signed[@]}"; do
  name=${file#"$work/"}
  osslsigncode verify -CAfile "$work/signers/ca.pem" -TSA-CAfile "$work/signers/tsa-ca.pem" -in "$file" \
    >"$work/verify" 2>&1 || { fail "signature of $name:"; tail -n 5 "$work/verify"; continue; }
  grep -qx 'Timestamp Server Signature verification: ok' "$work/verify" || fail "$name: no good time stamp"
  grep -qP '^\tText description: jetzt$' "$work/verify" || fail "$name: the signature does not name jetzt"
  grep -qxF "	URL description: $website" "$work/verify" || fail "$name: the signature does not name $website"
  case "$file" in
    *.msi) grep -q '^Current MsiDigitalSignatureEx *: [0-9A-F]' "$work/verify" ||
             fail "$name: the signature does not cover MsiDigitalSignatureEx" ;;
  esac
done
find "$work/plain-programs" -name '*.exe' >"$work/plain-exes"
while read -r file; do
  osslsigncode verify -CAfile "$work/signers/ca.pem" -in "$file" >"$work/verify" 2>&1 ||
    fail "signature of ${file#"$work/"} (no time-stamp server)"
  ! grep -q '^Timestamp time' "$work/verify" || fail "${file#"$work/"}: a time stamp without a server"
done <"$work/plain-exes"

# --- The two releases differ only in their signatures ---------------------------------------
unsigned() {  # unsigned FILE: FILE without its Authenticode signature
  osslsigncode remove-signature -in "$1" -out "$1.unsigned" >/dev/null 2>&1 && mv -f "$1.unsigned" "$1" ||
    fail "removing the signature of ${1#"$work/"}"
}
# unsigned_view RELEASE PROGRAMS VIEW: what is left of a release without
# its signatures, as files to compare.
unsigned_view() {
  local release=$1 view=$3 msi name program programs zip
  mkdir "$view"
  cp "$release"/*.deb "$release"/*.tar.gz "$view/"
  cp -r "$2" "$view/programs"
  # The archive's members: order, modes and times (their contents are in
  # programs/, the size of a signed program is its own).
  for zip in "$release"/*.zip; do
    unzip -Z -T "$zip" | awk '/^[-dl]/ {$4 = ""; print}' >"$view/$(basename "$zip").members"
  done
  for msi in "$release"/*.msi; do
    name=$(basename "$msi")
    cp "$msi" "$view/$name"
    unsigned "$view/$name"
    mkdir "$view/$name.tables"
    (cd "$view/$name.tables" && msidump -t -s "../$name" >/dev/null) || fail "msidump $name"
    rm -f "$view/$name" "$view/$name.tables/_Streams/"*.cab  # the cabinet's files are in programs/
    program=$(find "$view/programs/$name" -name jetzt.exe)
    # The installer's size and hash of its program (MsiFileHash: MD5 as
    # four 32-bit numbers) must be its own program's; they are set aside.
    /usr/bin/python3 - "$program" "$view/$name.tables" <<'EOF' || fail "$name: File or MsiFileHash is not its program's"
import hashlib, os, struct, sys
program, tables = sys.argv[1:]
size = str(os.path.getsize(program))
md5 = [str(n) for n in struct.unpack("<4i", hashlib.md5(open(program, "rb").read()).digest())]
def own(table, check):
    path = os.path.join(tables, table)
    lines = open(path, encoding="utf-8", newline="").read().split("\r\n")
    for i, line in enumerate(lines):
        fields = line.split("\t")
        if fields[0] == "jetzt.exe":
            if not check(fields):
                sys.exit(f"{table}: {line}")
            lines[i] = "jetzt.exe\t(its program's)"
    open(path, "w", encoding="utf-8", newline="").write("\r\n".join(lines))
own("File.idt", lambda f: f[3] == size)
own("MsiFileHash.idt", lambda f: f[2:6] == md5)
EOF
  done
  mapfile -t programs < <(find "$view/programs" -name '*.exe')
  for program in "${programs[@]}"; do unsigned "$program"; done
}
unsigned_view "$work/plain" "$work/plain-programs" "$work/plain.view"
unsigned_view "$work/release" "$work/programs" "$work/release.view"
diff -r "$work/plain.view" "$work/release.view" >"$work/views" 2>&1 ||
  { fail "with their signatures removed, the releases differ:"; head -n 20 "$work/views"; }

# --- SHA256SUMS.asc -------------------------------------------------------------------------
[ "$(head -n 1 "$work/release/SHA256SUMS.asc")" = "-----BEGIN PGP SIGNATURE-----" ] ||
  fail "SHA256SUMS.asc is not an ASCII-armoured signature"
# The check each document gives, run in the release folder.
grep -h '^ *gpgv ' "$src/README.md" "$src/LIESMICH.md" | sed 's/^ *//' | sort -u >"$work/gpgv-lines"
[ -s "$work/gpgv-lines" ] || fail "README.md and LIESMICH.md give no gpgv line"
while read -r line; do
  (cd "$work/release" && bash -c "$line") >"$work/gpgv" 2>&1 || { fail "$line:"; cat "$work/gpgv"; }
  cp -r "$work/release" "$work/changed"
  echo >>"$work/changed/SHA256SUMS"
  (cd "$work/changed" && bash -c "$line") >"$work/gpgv" 2>&1 && fail "$line: takes a changed SHA256SUMS"
  rm -rf "$work/changed"
done <"$work/gpgv-lines"
(cd "$src" && SOURCE_DATE_EPOCH=$(git log -1 --format=%ct) JETZT_GPG_KEY="jetzt release" \
  packaging/openpgp.sh detach "$work/release/SHA256SUMS" "$work/again.asc") &&
  cmp -s "$work/again.asc" "$work/release/SHA256SUMS.asc" || fail "SHA256SUMS.asc made again differs"

# --- The apt repository and the source archive --------------------------------------------
"$here/apt_repository_test.sh" "$work/release" "$GNUPGHOME" "jetzt release" >"$work/apt_test" 2>&1
status=$?
[ "$status" = 0 ] || [ "$status" = 77 ] || fail "the apt repository:"
cat "$work/apt_test"
"$here/source_archive_test.sh" "$work/release" "$root" "$commit" >"$work/source_test" 2>&1 ||
  fail "the source archive:"
cat "$work/source_test"
cmp -s "$work/plain"/jetzt-*.tar.gz "$work/release"/jetzt-*.tar.gz || fail "the two source archives differ"

expect_summary "a release of $commit with time stamps, SHA256SUMS.asc, an apt repository and its source"
