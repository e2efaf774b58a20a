#!/usr/bin/env bash
# A Windows build on a system whose tool chain is not Debian's packages
# (no dpkg, or no copyright files to read the notices from): the program
# still configures and builds, with a warning that says why the notices
# are missing; installing it, and so every package made from it, fails
# with that reason rather than ship without the notices of what it links.
# Usage: windows_notices_missing_test.sh PRESET
set -u
preset=$1
. "$(dirname "${BASH_SOURCE[0]}")/../e2e/opening.sh"
need_command cmake cmake
begin
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# A dpkg-query that knows no package: the notices cannot be read.
mkdir "$work/bin"
printf '#!/bin/sh\necho "dpkg-query: no packages found" >&2\nexit 1\n' >"$work/bin/dpkg-query"
chmod +x "$work/bin/dpkg-query"
export PATH=$work/bin:$PATH

build=$work/build
if ! (cd "$root" && cmake --preset "$preset" -B "$build" -DBUILD_TESTING=OFF) >"$work/configure" 2>&1; then
  fail "configuring $preset without the notices failed: $(tail -n 5 "$work/configure")"
else
  grep -q "THIRD-PARTY-NOTICES.txt" "$work/configure" ||
    fail "configuring $preset without the notices says nothing of them"
  cmake --build "$build" --target jetzt -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" >"$work/build.log" 2>&1 ||
    fail "building jetzt without the notices failed: $(tail -n 5 "$work/build.log")"
  if cmake --install "$build" --prefix "$work/installed" >"$work/install" 2>&1; then
    fail "installing without the notices succeeded"
  else
    grep -q "THIRD-PARTY-NOTICES.txt" "$work/install" ||
      fail "installing without the notices fails without saying why: $(tail -n 3 "$work/install")"
  fi
fi
expect_summary "$preset: builds without the notices, installs only with them"
