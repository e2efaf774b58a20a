#!/usr/bin/env bash
# Checks the Windows archive that packaging/windows/zip.cmake makes: exactly
# the two programs, the German text and the license under one folder named
# as the archive; the programs are the built ones, stripped, each still a
# console program with its version resource; the texts are the project's,
# with CR LF on every line.
# Usage: windows_zip_test.sh ARCHIVE_DIR X86_BUILD_DIR X64_BUILD_DIR (the
# one ARCHIVE_DIR/jetzt-*-windows.zip that
# `cpack --config packaging/windows/zip.cmake -B ARCHIVE_DIR` made)
set -u
x86=$2 x64=$3
. "$(dirname "${BASH_SOURCE[0]}")/../e2e/opening.sh"
need_command unzip unzip
need_made "cpack --config packaging/windows/zip.cmake -B $1 (tools/test.sh windows)" "$1"/jetzt-*-windows.zip
begin
zip=$(echo "$1"/jetzt-*-windows.zip)
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

top=$(basename "$zip" .zip)
unzip -Z1 "$zip" | grep -v '/$' | sort >"$work/listed" || { echo "FAIL: unzip -Z1 $zip"; exit 1; }
printf "$top/%s\n" LICENSE.txt LIESMICH.txt i686/jetzt.exe x86_64/jetzt.exe >"$work/expected"
diff -u "$work/expected" "$work/listed" || fail "files in $zip"
unzip -q "$zip" -d "$work/x" || { echo "FAIL: unzip $zip"; exit 1; }
tree=$work/x/$top

"$root/tests/docs/crlf_lines_test.sh" "$tree/LIESMICH.txt" "$tree/LICENSE.txt" >"$work/crlf" ||
  { fail "line ends:"; cat "$work/crlf"; }
cmp -s "$tree/LIESMICH.txt" "$root/packaging/windows/LIESMICH.txt" ||
  fail "LIESMICH.txt is not packaging/windows/LIESMICH.txt"
tr -d '\r' <"$tree/LICENSE.txt" | cmp -s - "$root/LICENSE" ||
  fail "LICENSE.txt is not LICENSE with CR LF"

# The programs: the built ones, stripped by the strip of their own build.
# Strip stamps the PE header with the time it writes the file (or with
# SOURCE_DATE_EPOCH), so the copy here is stripped with the archive's stamp.
pe_stamp() {
  local header
  header=$(od -An -tu4 -j 60 -N 4 "$1" | tr -d ' ')
  od -An -tu4 -j $((header + 8)) -N 4 "$1" | tr -d ' '
}
for entry in "i686 $x86 32" "x86_64 $x64 64"; do
  read -r machine build bits <<<"$entry"
  cache() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
  strip=$(cache CMAKE_STRIP) objdump=$(cache CMAKE_OBJDUMP)
  SOURCE_DATE_EPOCH=$(pe_stamp "$tree/$machine/jetzt.exe") \
    "$strip" -o "$work/$machine.exe" "$build/jetzt.exe" || fail "$strip $build/jetzt.exe"
  cmp -s "$work/$machine.exe" "$tree/$machine/jetzt.exe" ||
    fail "$machine/jetzt.exe is not $build/jetzt.exe, stripped"
  JETZT_PROGRAM_TEXTS=$build/generated/program_texts.sh \
    "$root/tests/e2e/windows_exe_test.sh" "$objdump" "$tree/$machine/jetzt.exe" "$bits" >"$work/check" ||
    { fail "$machine/jetzt.exe:"; cat "$work/check"; }
done

expect_summary "$zip: $(paste -sd " " "$work/listed")"
