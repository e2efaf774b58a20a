#!/usr/bin/env bash
# The Windows archive (packaging/windows/zip.cmake) builds and packs each
# build's program alone. Two stand-in builds of a small project take the
# place of the Windows presets, so that no cross compiler is needed: each
# has a program named jetzt and, in its default target, a target that fails
# when it is built, as a build's tests would only take long. Packing must
# not build that target, and must give each program where the archive
# keeps it.
# Usage: windows_zip_build_test.sh
set -u
. "$(dirname "${BASH_SOURCE[0]}")/opening.sh"
need_command cmake cmake
need_command cpack cmake
need_command cc gcc
need_command unzip unzip
begin
root=$(cd "$(dirname "$0")/../.." && pwd)

mkdir "$work/project"
cat >"$work/project/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.25)
project(jetzt VERSION 1.01 LANGUAGES C)
add_executable(jetzt main.c)
set_target_properties(jetzt PROPERTIES SUFFIX .exe)
install(TARGETS jetzt RUNTIME DESTINATION ${MACHINE})
add_custom_target(tests_stand_in ALL COMMAND ${CMAKE_COMMAND} -E false)
set(CPACK_GENERATOR ZIP)
set(CPACK_STRIP_FILES ON)
include(CPack)
EOF
echo 'int main(void) { return 0; }' >"$work/project/main.c"
for entry in "windows-x86 i686" "windows-x64 x86_64"; do
  read -r preset machine <<<"$entry"
  cmake -S "$work/project" -B "$work/builds/$preset" -DMACHINE="$machine" >"$work/log" 2>&1 ||
    { cat "$work/log"; fail "configuring the stand-in $preset"; }
done

rc=0
(cd "$root" && JETZT_WINDOWS_BUILDS=$work/builds \
  cpack --config packaging/windows/zip.cmake -B "$work/zip") >"$work/log" 2>&1 || rc=$?
if [ "$rc" != 0 ]; then
  cat "$work/log"
  fail "cpack ended with status $rc (did it build the stand-in of the tests?)"
fi
unzip -Z1 "$work/zip/jetzt-1.01-windows.zip" 2>/dev/null | grep -v '/$' | sort >"$work/listed"
expect_bytes "the archive's files" "$work/listed" \
  'jetzt-1.01-windows/i686/jetzt.exe\njetzt-1.01-windows/x86_64/jetzt.exe\n'

# Given a signing identity, a signing that fails in any way fails the
# packing: here osslsigncode says it signed and writes nothing. An archive
# of unsigned programs must not come out of a signed release.
mkdir "$work/bin"
printf '#!/bin/sh\nexit 0\n' >"$work/bin/osslsigncode"
chmod +x "$work/bin/osslsigncode"
: >"$work/cert.pem"
: >"$work/key.pem"
rc=0
(cd "$root" && PATH=$work/bin:$PATH JETZT_WINDOWS_BUILDS=$work/builds SOURCE_DATE_EPOCH=1767225600 \
  JETZT_SIGN_CERT=$work/cert.pem JETZT_SIGN_KEY=$work/key.pem \
  cpack --config packaging/windows/zip.cmake -B "$work/signed") >"$work/log" 2>&1 || rc=$?
[ "$rc" != 0 ] || fail "cpack packed programs whose signing failed"
[ -z "$(ls "$work/signed"/*.zip 2>/dev/null)" ] || fail "an archive of programs whose signing failed"

# Half a signing identity, or one whose file is not there, fails the
# packing before anything is packed: a signature was asked for, so the
# programs must not come out unsigned.
# the identity's variables | what the one refusal of sign.sh names
identities=(
  "JETZT_SIGN_CERT=$work/cert.pem|JETZT_SIGN_CERT and JETZT_SIGN_KEY go together"
  "JETZT_SIGN_KEY=$work/key.pem|JETZT_SIGN_CERT and JETZT_SIGN_KEY go together"
  "JETZT_SIGN_CERT=$work/cert.pem JETZT_SIGN_KEY=$work/missing.pem|JETZT_SIGN_KEY=$work/missing.pem"
)
for entry in "${identities[@]}"; do
  IFS='|' read -r variables message <<<"$entry"
  rm -rf "$work/half"
  rc=0
  # shellcheck disable=SC2086 # the variables are words
  (cd "$root" && env $variables PATH="$work/bin:$PATH" JETZT_WINDOWS_BUILDS="$work/builds" \
    SOURCE_DATE_EPOCH=1767225600 cpack --config packaging/windows/zip.cmake -B "$work/half") \
    >"$work/log" 2>&1 || rc=$?
  [ "$rc" != 0 ] || fail "cpack with '$variables' packed the programs"
  grep -qF -- "$message" "$work/log" || { cat "$work/log"; fail "cpack with '$variables' did not say: $message"; }
  [ -z "$(find "$work/half" -name '*.zip' 2>/dev/null)" ] || fail "cpack with '$variables' made an archive"
done
expect_summary
