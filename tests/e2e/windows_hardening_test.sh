#!/usr/bin/env bash
# Checks the protections of a Windows program file as built (with its symbol
# table): the PE header asks for ASLR (dynamic base), DEP (NX compatible)
# and, for a 64-bit program, high-entropy ASLR; and the program's functions
# check the stack protector's guard, whose failure routine is linked in
# (no DLL of its own: windows_exe_test.sh allows system DLLs only).
# Usage: windows_hardening_test.sh OBJDUMP PROGRAM.exe 32|64
set -u
objdump=$1 exe=$2 bits=$3
. "$(dirname "${BASH_SOURCE[0]}")/opening.sh"
need_command "$objdump" binutils-mingw-w64
need_program "$exe"
begin

headers=$("$objdump" -p "$exe") || { echo "FAIL: $objdump -p $exe"; exit 1; }
# objdump prints the DllCharacteristics word, then one line per flag set.
flags=$(sed -n 's/^DllCharacteristics[[:space:]]*\([0-9a-fA-F]*\)$/\1/p' <<<"$headers")
[ -n "$flags" ] || { echo "FAIL: no DllCharacteristics in $objdump -p $exe"; exit 1; }
required=(0x0040:DYNAMIC_BASE 0x0100:NX_COMPAT)
[ "$bits" = 64 ] && required+=(0x0020:HIGH_ENTROPY_VA)
for entry in "${required[@]}"; do
  (((0x$flags & ${entry%%:*}) != 0)) || fail "DllCharacteristics $flags without ${entry#*:}"
done

# Protected functions load the guard and call the failure routine where it
# was overwritten; without -fstack-protector-strong neither appears.
symbols=$("$objdump" -t "$exe") || { echo "FAIL: $objdump -t $exe"; exit 1; }
[ "$(grep -c '^\[' <<<"$symbols")" -gt 0 ] || { echo "FAIL: $exe has no symbol table (stripped?)"; exit 1; }
grep -q '[[:space:]]_*__stack_chk_guard$' <<<"$symbols" || fail "no stack protector guard (__stack_chk_guard)"
calls=$("$objdump" -d "$exe" | grep -c 'call.*<_*__stack_chk_fail>')
[ "$calls" -ge 10 ] || fail "only $calls calls of __stack_chk_fail: functions not protected"

expect_summary "$exe: DllCharacteristics $flags, stack protector in $calls places"
