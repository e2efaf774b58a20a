#!/usr/bin/env bash
# Checks that the arm64 program has no frame of the kind that Debian 12's
# AArch64 cross compiler (12.2.0-14cross1, without the fix for
# CVE-2023-4039) leaves unguarded: a stack object of dynamic size (alloca, a
# variable-length array), which lies below the saved frame record where the
# stack protector's guard does not cover it. GCC gives such a frame, and
# only such a frame, a canonical frame address on the frame pointer x29
# (its call frame information); a large fixed frame or a frame chain keeps
# it on sp. Each such function of the linked program is named with where it
# comes from: a member of the tool chain's archives (libstdc++.a, libgcc.a,
# libgcc_eh.a) or the program's own code. The program's own code may have
# none; the library functions below have one, none of them is built with the
# stack protector and each writes only within what it allocates
# (docs/releasing.md); any other fails, and so does one that calls
# __stack_chk_fail, that is, is guarded by the compiler without the fix.
# A small program with a variable-length array, built by the same
# compiler, shows first that the method finds such a frame.
# Usage: arm64_dynamic_stack_test.sh PROGRAM CXX READELF NM OBJDUMP
#        (the build's program, unstripped, and its tools)
set -u
program=$1 cxx=$2 readelf=$3 nm=$4 objdump=$5
. "$(dirname "${BASH_SOURCE[0]}")/../e2e/opening.sh"
need_program "$program"
need_command "$cxx" g++-aarch64-linux-gnu
for tool in "$readelf" "$nm" "$objdump"; do need_command "$tool" binutils-aarch64-linux-gnu; done
begin

# The library functions known to have a dynamically sized stack object.
cat >"$work/known" <<'EOF'
_ZN9__gnu_cxx15__concat_size_tEPcmm libstdc++.a(snprintf_lite.o)
_ZN9__gnu_cxx26__throw_insufficient_spaceEPKcS1_ libstdc++.a(snprintf_lite.o)
_ZSt24__throw_out_of_range_fmtPKcz libstdc++.a(functexcept.o)
execute_cfa_program libgcc_eh.a(unwind-dw2.o)
EOF

# The functions of PROGRAM whose frame has a dynamic part, one a line:
# NAME and "guarded" where its code calls __stack_chk_fail.
dynamic_frames() {  # dynamic_frames PROGRAM
  "$readelf" --debug-dump=frames-interp "$1" >"$work/frames" || return 1
  awk '/ FDE / { split($NF, range, /[=.]+/); start = range[2] }
       $2 ~ /^x29\+/ && start != "" { print start; start = "" }' "$work/frames" |
    sort -u >"$work/starts"
  "$nm" --defined-only "$1" | awk '$2 ~ /^[TtWw]$/ { print $1, $3 }' | sort >"$work/symbols"
  "$objdump" -d "$1" | awk '/^[0-9a-f]+ <.*>:$/ { name = substr($2, 2, length($2) - 3) }
    /bl\t.*<__stack_chk_fail(@plt)?>/ { print name }' | sort -u >"$work/guarded"
  join "$work/starts" "$work/symbols" | while read -r _ name; do
    if grep -qFx "$name" "$work/guarded"; then echo "$name guarded"; else echo "$name"; fi
  done
}

# The method, on a frame it must find: a guarded variable-length array.
cat >"$work/fixture.cc" <<'EOF'
#include <cstdio>
#include <cstdlib>
__attribute__((noinline)) void fill(unsigned long size) {
  char buffer[size];
  std::snprintf(buffer, size, "%lu", size);
  std::puts(buffer);
}
int main(int argc, char**) { fill(static_cast<unsigned long>(argc) + 8); }
EOF
"$cxx" -O2 -Wno-vla -fstack-protector-strong -o "$work/fixture" "$work/fixture.cc" ||
  fail "$cxx: the fixture does not build"
dynamic_frames "$work/fixture" >"$work/fixture-frames" || fail "$readelf: no frames of the fixture"
grep -qx '_Z4fillm guarded' "$work/fixture-frames" ||
  fail "the method does not find the fixture's variable-length array: $(paste -sd ' ' "$work/fixture-frames")"

# Where a function comes from: the archive member that defines it.
archives=()
for archive in libstdc++.a libgcc.a libgcc_eh.a; do
  path=$("$cxx" -print-file-name="$archive")
  [ -f "$path" ] || { fail "$cxx links no $archive"; continue; }
  archives+=("$path")
done
for path in "${archives[@]}"; do
  "$nm" -A --defined-only "$path" 2>/dev/null |
    awk -v a="$(basename "$path")" '{ split($1, p, ":"); print $NF, a "(" p[2] ")" }'
done | sort -u -k1,1 >"$work/members"

dynamic_frames "$program" >"$work/program-frames" || fail "$readelf: no frames of $program"
[ -s "$work/symbols" ] || fail "$program has no symbols (the check needs the unstripped build)"
while read -r name guarded; do
  origin=$(awk -v n="$name" '$1 == n { print $2; exit }' "$work/members")
  if [ -z "$origin" ]; then
    fail "$name (the program's own code): a stack object of dynamic size"
  elif ! grep -qFx "$name $origin" "$work/known"; then
    fail "$name ($origin): a stack object of dynamic size, not among the known library functions"
  fi
  [ -z "$guarded" ] ||
    fail "$name (${origin:-own code}): a stack object of dynamic size in a guarded frame (CVE-2023-4039)"
done <"$work/program-frames"

expect_summary "$program: $(wc -l <"$work/program-frames") frame(s) of dynamic size, all in unguarded library functions"
