#!/usr/bin/env bash
# Checks the protections of a Linux program file with hardening-check
# (devscripts): a position-independent executable, the stack protector,
# RELRO and immediate binding. It reads the file alone (readelf, objdump),
# whatever its machine. Two of its tests cannot pass for this program on
# Debian 12, so they are left out:
# - control-flow integrity looks for the x86 IBT/SHSTK marking, which a link
#   keeps only when every object carries it, and the C library's start
#   files (Scrt1.o, crti.o) do not; on ARM it has nothing to look for;
# - fortified functions are counted by the __*_chk calls in the program,
#   and with _FORTIFY_SOURCE=2 the compiler leaves none: each of the
#   program's own C library calls has either a constant size it checks at
#   compile time (poll, readlink) or a destination of unknown size (the
#   output buffer, reached through its object); the other calls it lists
#   are the static C++ runtime's, compiled without.
# Without hardening-check the check is skipped (status 77).
# Usage: linux_hardening_test.sh PROGRAM
set -u
program=$1
if ! command -v hardening-check >/dev/null 2>&1; then
  echo "SKIPPED: hardening-check not found (apt-get install devscripts)"
  exit 77
fi
. "$(dirname "${BASH_SOURCE[0]}")/opening.sh"
need_program "$program"
begin

report=$(hardening-check --nocfprotection --nofortify "$program" 2>&1) ||
  fail "hardening-check $program:"
echo "$report"
expect_summary "$program: PIE, stack protector, RELRO, immediate binding"
