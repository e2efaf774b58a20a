#!/usr/bin/env bash
# Checks a Windows program file: a console program of the expected machine
# that imports system DLLs only (no C++ runtime or thread DLL beside it), and
# reads its arguments from GetCommandLineW, not through CommandLineToArgvW.
# Usage: windows_exe_check.sh OBJDUMP PROGRAM.exe 32|64
set -u
objdump=$1 exe=$2 bits=$3
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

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

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s) in $exe"
  exit 1
fi
echo "$exe: $kind; imports $(echo $dlls)"
