#!/usr/bin/env bash
# Checks a Windows program file: a console program of the expected machine
# that imports system DLLs only (no C++ runtime or thread DLL beside it),
# reads its arguments from GetCommandLineW, not through CommandLineToArgvW,
# and carries the German version resource that the file's properties show,
# with the version and years of its build (generated/program_texts.sh beside
# the program, or JETZT_PROGRAM_TEXTS) and as publisher the name that the
# program's header prints.
# Usage: windows_exe_test.sh OBJDUMP PROGRAM.exe 32|64
set -u
objdump=$1 exe=$2 bits=$3
. "$(dirname "${BASH_SOURCE[0]}")/opening.sh"
need_command file file
need_command "$objdump" binutils-mingw-w64
need_command "${objdump%objdump}windres" binutils-mingw-w64
need_program "$exe"
need_build_texts "$exe"
begin
. "$(program_texts_of "$exe")"
# shellcheck disable=SC2154  # from the build's texts
IFS=. read -r major minor <<<"$project_version"
# The publisher: the name after "(C)" in the header.
vendor=${header_lines[2]#*(C) }
vendor=${vendor%, *}

case "$bits" in
  32) format='PE32 executable (console) Intel 80386' ;;
  64) format='PE32+ executable (console) x86-64' ;;
  *) echo "bits: 32 or 64"; exit 2 ;;
esac
kind=$(file -b "$exe")
[[ "$kind" == "$format"* ]] || fail "file format: $kind"

headers=$("$objdump" -p "$exe") || { echo "FAIL: $objdump -p $exe"; exit 1; }
grep -q '^Subsystem[[:space:]]*00000003' <<<"$headers" || fail "not a console program"
dlls=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers")
[ -n "$dlls" ] || fail "no imports found"
for dll in $dlls; do
  case "${dll,,}" in
    kernel32.dll | user32.dll | msvcrt.dll | advapi32.dll | ntdll.dll) ;;
    *) fail "imports $dll" ;;
  esac
done
grep -qw GetCommandLineW <<<"$headers" || fail "GetCommandLineW not imported"
grep -qw CommandLineToArgvW <<<"$headers" && fail "imports CommandLineToArgvW"

# The version resource, read back as .rc text by the windres of the same
# binutils. It writes a character outside ASCII as the escape of its
# UTF-16 unit: \251 is the copyright sign, \x2013 the en dash between the
# years, and \303 or \302 would be UTF-8 taken for single bytes.
windres=${objdump%objdump}windres
if resource=$("$windres" -i "$exe" -O rc 2>&1); then
  resource=$(sed 's/^[[:space:]]*//' <<<"$resource")
  [ "$(grep -c ' VERSIONINFO$' <<<"$resource")" = 1 ] || fail "not one version resource"
  while IFS= read -r line; do
    grep -qxF -- "$line" <<<"$resource" || fail "version resource without: $line"
  done <<EOF
LANGUAGE 7, 1
FILEVERSION $((10#$major)), $((10#$minor)), 0, 0
PRODUCTVERSION $((10#$major)), $((10#$minor)), 0, 0
FILETYPE 0x1
BLOCK "040704B0"
VALUE "FileVersion", "$project_version"
VALUE "ProductVersion", "$project_version"
VALUE "FileDescription", "Datum und Uhrzeit auf der Konsole"
VALUE "ProductName", "jetzt"
VALUE "InternalName", "jetzt"
VALUE "OriginalFilename", "jetzt.exe"
VALUE "CompanyName", "$vendor"
VALUE "LegalCopyright", L"Copyright \\251 ${jetzt_years//-/\\x2013} $vendor (MIT-Lizenz)"
VALUE "Translation", 0x407, 1200
EOF
  grep -q '\\30[23]' <<<"$resource" && fail "version resource texts are UTF-8 read as bytes"
else
  fail "$windres -i $exe: $resource"
fi

expect_summary "$exe: $kind; imports $(echo $dlls)"
