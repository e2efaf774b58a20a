#!/usr/bin/env bash
# Checks the Windows archive that packaging/windows/zip.cmake makes: exactly
# the two programs, the German text, the license and the third-party
# notices under one folder named as the archive, the members in the byte
# order of their names; the programs are the built ones, stripped, each
# still a console program with its version resource;
# the texts are the project's, with CR LF on every line; the notices name
# each library linked into the programs with its version and its licence
# in full, and GCC's part its copyright and the runtime libraries under its
# exception as the tool chain's copyright file states them.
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
printf "$top/%s\n" LICENSE.txt LIESMICH.txt THIRD-PARTY-NOTICES.txt i686/jetzt.exe x86_64/jetzt.exe \
  >"$work/expected"
diff -u "$work/expected" "$work/listed" || fail "files in $zip"
# One order of the members on every file system: their names' byte order.
unzip -Z1 "$zip" >"$work/order"
LC_ALL=C sort -c "$work/order" 2>/dev/null ||
  fail "members of $zip not in the byte order of their names: $(tr '\n' ' ' <"$work/order")"
unzip -q "$zip" -d "$work/x" || { echo "FAIL: unzip $zip"; exit 1; }
tree=$work/x/$top

"$root/tests/docs/crlf_lines_test.sh" "$tree/LIESMICH.txt" "$tree/LICENSE.txt" \
  "$tree/THIRD-PARTY-NOTICES.txt" >"$work/crlf" ||
  { fail "line ends:"; cat "$work/crlf"; }
cmp -s "$tree/LIESMICH.txt" "$root/packaging/windows/LIESMICH.txt" ||
  fail "LIESMICH.txt is not packaging/windows/LIESMICH.txt"
tr -d '\r' <"$tree/LICENSE.txt" | cmp -s - "$root/LICENSE" ||
  fail "LICENSE.txt is not LICENSE with CR LF"

# The notices: under each part's heading (with its version) its licence,
# from the licence's first line to its last; the GPL in full, as Debian
# ships it.
tr -d '\r' <"$tree/THIRD-PARTY-NOTICES.txt" >"$work/notices"
while IFS='|' read -r heading first last; do
  # A part ends where the next heading's underline starts.
  awk -v heading="$heading" -v first="$first" -v last="$last" '
    $0 ~ "^" heading { part = 1; getline; next }
    part && /^==+$/ { exit }
    part && $0 == first { text = 1 }
    text && $0 == last { found = 1; exit }
    END { exit !found }' "$work/notices" ||
    fail "THIRD-PARTY-NOTICES.txt: under \"$heading\" no licence from \"$first\" to \"$last\""
done <<'EOF'
1\. winpthreads [0-9.]+ |Permission is hereby granted, free of charge, to any person obtaining|SOFTWARE.
1\. winpthreads [0-9.]+ | * Neither the name of Lockless Inc. nor the names of its|POSSIBILITY OF SUCH DAMAGE.
2\. mingw-w64 runtime [0-9.]+$|Redistribution and use in source and binary forms, with or without|EVEN IF ADVISED OF THE POSSIBILITY OF SUCH DAMAGE.
3\. libgcc, libstdc\+\+ and libssp \(GCC [0-9]|GCC RUNTIME LIBRARY EXCEPTION|requirements of the license of GCC.
EOF
# GCC's part holds, as paragraphs of their own, GCC's copyright statement
# and the list of the runtime libraries under the exception, as they stand
# in the copyright file of the package of the libgcc.a the build links.
cxx=$(sed -n 's/^JETZT_CXX_COMPILER:[A-Z]*=//p' "$x64/CMakeCache.txt")
gcc_package=$(dpkg-query -S "$(realpath -e "$("$cxx" -print-file-name=libgcc.a)")" | head -n 1) ||
  fail "$cxx: no Debian package holds its libgcc.a"
gcc_copyright=/usr/share/doc/${gcc_package%%:*}/copyright
awk '/^3\. libgcc, libstdc\+\+ and libssp/ { part = 1 } part' "$work/notices" >"$work/gcc-part"
while IFS='|' read -r what first count; do
  # COUNT paragraphs of the copyright file, from the one that starts with FIRST.
  awk -v first="$first" -v count="$count" 'BEGIN { RS = "" }
    index($0, first) == 1 { taken = count }
    taken-- > 0 { print; print "" }' "$gcc_copyright" >"$work/wanted"
  [ -s "$work/wanted" ] || { fail "$gcc_copyright: no paragraph \"$first\""; continue; }
  awk 'BEGIN { RS = "" } FNR == NR { wanted[++n] = $0; next }
    $0 == wanted[i + 1] { i++ } END { exit i != n }' "$work/wanted" "$work/gcc-part" ||
    fail "THIRD-PARTY-NOTICES.txt: GCC's part without $what of $gcc_copyright"
done <<'EOF2'
the copyright statement|GCC is Copyright (C) |1
the runtime libraries under the exception|The following runtime libraries are licensed|2
EOF2

gpl=/usr/share/common-licenses/GPL-3
[[ "$(cat "$work/notices")" == *"$(cat "$gpl")"* ]] ||
  fail "THIRD-PARTY-NOTICES.txt: not the whole of $gpl"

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
