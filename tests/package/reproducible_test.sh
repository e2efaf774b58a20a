#!/usr/bin/env bash
# Reproducibility: the last commit is cloned into two folders, each clone
# made and built at its own time, the second under another time zone and
# umask; each builds the Linux and Windows release artifacts
# (tools/release.sh linux windows msi) and the static Linux program, tests
# off. The Debian package, the Windows archive and installers, SHA256SUMS
# and the four programs (jetzt default and static, jetzt.exe 32- and
# 64-bit) must be the same bytes; where they differ diffoscope shows how.
# Usage: reproducible_test.sh (from anywhere in the checkout)
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../e2e/opening.sh"
need_command git git
need_command diffoscope diffoscope-minimal
need_command wixl wixl
begin
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
commit=$(git rev-parse HEAD)

build_in() {  # build_in NAME: clone, build, collect into $work/NAME.out
  local src=$work/$1-src out=$work/$1.out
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

build_in first
(umask 0002 && TZ=Pacific/Kiritimati build_in second)

if diff -r "$work/first.out" "$work/second.out" >/dev/null; then
  (cd "$work/first.out" && find . -type f | LC_ALL=C sort | sed 's/^/same: /')
else
  fail "two builds of $commit differ:"
  diffoscope --no-progress --exclude-directory-metadata=recursive --text - "$work/first.out" "$work/second.out" | head -300 || true
fi
expect_summary "two builds of $commit are byte-identical"
