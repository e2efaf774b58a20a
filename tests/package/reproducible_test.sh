#!/usr/bin/env bash
# Reproducibility: the last commit is cloned into two folders, each clone
# made and built at its own time, the second under another time zone and
# umask, on another kind of file system (a tmpfs mounted for the run, or
# /dev/shm where mounting is not allowed; the first is not a tmpfs) and at
# a path of another depth; each builds the Linux and Windows release
# artifacts (tools/release.sh linux windows msi) and the static Linux
# program, tests off. The Debian package, the Windows archive and
# installers, SHA256SUMS and the four programs (jetzt default and static,
# jetzt.exe 32- and 64-bit) must be the same bytes; where they differ
# diffoscope shows how.
# Both releases are signed with one throw-away identity, a CA and a
# code-signing certificate that openssl makes here for this run alone; the
# first release is then checked as a user takes it (release_test.sh: the
# checksums, every signature against that CA, the bills of materials and
# the manifests).
# Usage: reproducible_test.sh (from anywhere in the checkout)
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../e2e/opening.sh"
need_command git git
need_command diffoscope diffoscope-minimal
need_command wixl wixl
need_command openssl openssl
need_command osslsigncode osslsigncode
begin
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
commit=$(git rev-parse HEAD)

build_in() {  # build_in FOLDER: clone into FOLDER/src, build, collect into FOLDER/out
  local src=$1/src out=$1/out
  git clone -q "$PWD" "$src"
  git -C "$src" checkout -q --detach "$commit"
  (cd "$src" && tools/release.sh -o "$out" linux windows msi >/dev/null)
  (cd "$src" && cmake --preset static -B build/dist/static -DBUILD_TESTING=OFF >/dev/null &&
    cmake --build build/dist/static -j"$(nproc)" >/dev/null)
  mkdir "$out/programs"
  cp "$src/build/dist/release/jetzt" "$out/programs/jetzt"
  cp "$src/build/dist/static/jetzt" "$out/programs/jetzt-static"
  cp "$src/build/dist/windows-x86/jetzt.exe" "$out/programs/jetzt-x86.exe"
  cp "$src/build/dist/windows-x64/jetzt.exe" "$out/programs/jetzt-x64.exe"
}

# The signing identity: a CA, and a code-signing certificate it issued,
# with its key in a PKCS#12 file under a password.
. "$(dirname "${BASH_SOURCE[0]}")/throwaway_signers.sh"
authenticode_identity "$work" || exit 1
export JETZT_SIGN_PKCS12=$work/signer.p12 JETZT_SIGN_PASSWORD=throw-away

# The second copy's file system: a tmpfs of its own, else /dev/shm. A
# tmpfs lists the entries of a folder in another order than a disk's file
# system does, and gives a folder another size.
[ "$(stat -f -c %T "$work")" != tmpfs ] ||
  { echo "FAIL: TMPDIR=${TMPDIR-/tmp}: must not be a tmpfs (the second copy is built on one)"; exit 1; }
mkdir "$work/tmpfs"
end_tmpfs() {
  if mountpoint -q "$work/tmpfs"; then umount "$work/tmpfs" || umount -l "$work/tmpfs"; fi
  [ -z "${shm-}" ] || rm -rf "$shm"
}
at_exit end_tmpfs
if mount -t tmpfs -o size=2G,mode=0700 tmpfs "$work/tmpfs" 2>/dev/null; then
  other=$work/tmpfs
else
  shm=$(mktemp -d /dev/shm/jetzt-reproducible.XXXXXX)
  other=$shm
fi
[ "$(stat -f -c %T "$other")" = tmpfs ] || { echo "FAIL: $other is not a tmpfs"; exit 1; }
first=$work/first second=$other/a/path/of/another/depth/second
mkdir -p "$first" "$second"
echo "first copy in $first ($(stat -f -c %T "$first")), second in $second (tmpfs)"

build_in "$first"
(umask 0002 && TZ=Pacific/Kiritimati build_in "$second")

if diff -r "$first/out" "$second/out" >/dev/null; then
  (cd "$first/out" && find . -type f | LC_ALL=C sort | sed 's/^/same: /')
else
  fail "two builds of $commit differ (the first in $(stat -f -c %T "$first"), the second in tmpfs):"
  diffoscope --no-progress --exclude-directory-metadata=recursive --text - "$first/out" "$second/out" | head -300 || true
fi
"$(dirname "${BASH_SOURCE[0]}")/release_test.sh" "$first/out" "$work/ca.pem" >"$work/release" 2>&1 ||
  fail "the signed release:"
cat "$work/release"
expect_summary "two builds of $commit are byte-identical, signed and checked"
