#!/usr/bin/env bash
# Checks that the 32-bit and the 64-bit Windows program print the same
# bytes, standard error and exit status, case by case: locales, instants,
# switches, and output to a file, a pipe and a device that refuses every
# write. Both run under the frozen clock of tests/fakeclock. Where a case
# differs, both outputs are shown side by side.
# Usage: windows_compare_test.sh path/to/32-bit/jetzt.exe path/to/64-bit/jetzt.exe
set -u
set -f  # arguments like /? are no file patterns here
x86=$(readlink -f "$1")
x64=$(readlink -f "$2")
[ "$(basename "$x86")" = "$(basename "$x64")" ] || { echo "both programs need the same file name"; exit 2; }
. "$(dirname "$0")/../wine/env.sh"
. "$(dirname "${BASH_SOURCE[0]}")/opening.sh"
wine_needs "$1"
wine_needs "$2"
begin
wine_test_session

# Runs one program of a case; writes $work/BITS.out: the bytes of standard
# output, then standard error and the exit status. The last-resort text
# names a code address, which differs between the builds by nature.
run_case() {  # run_case 32|64 LOCALE INSTANT OUTPUT ARGS...
  local bits=$1 locale=$2 instant=$3 output=$4
  shift 4
  local command=("$x64")
  [ "$bits" = 32 ] && command=("$x86")
  set -- "${command[@]}" "$@"
  (
    export LC_ALL=$locale
    run() { timeout 60 "$JETZT_WINE_DIR/frozen.sh" "$bits" "$instant" "$@"; }
    : >"$work/stdout"
    case "$output" in
      file) run "$@" >"$work/stdout" 2>"$work/stderr"; rc=$? ;;
      pipe) run "$@" 2>"$work/stderr" | cat >"$work/stdout"; rc=${PIPESTATUS[0]} ;;
      full) run "$@" >/dev/full 2>"$work/stderr"; rc=$? ;;
    esac
    echo "$rc" >"$work/rc"
  )
  {
    cat "$work/stdout"
    echo "--- standard error:"
    sed 's/ bei [0-9A-F]\{8,16\}\./ bei ADRESSE./' "$work/stderr"
    echo "--- exit status $(cat "$work/rc")"
  } >"$work/$bits.out"
}

# One case a line: locale, instant, output, then each argument, all
# separated by "|".
while IFS='|' read -r -a case; do
  run_case 32 "${case[@]}"
  run_case 64 "${case[@]}"
  if ! cmp -s "$work/32.out" "$work/64.out"; then
    fail "$(printf '%s, ' "${case[@]:0:3}")arguments: $(printf '[%s] ' "${case[@]:3}")"
    echo "32-bit (left) and 64-bit (right), bytes as cat -v shows them:"
    diff --side-by-side --expand-tabs --width=160 <(cat -v "$work/32.out") <(cat -v "$work/64.out")
  fi
done <<'EOF'
de_DE.UTF-8|2026-01-15 23:59:59|file
de_DE.UTF-8|2026-01-15 23:59:59|pipe
de_AT.UTF-8|2026-03-01 00:00:00|file
de_DE.UTF-8|2024-02-29 12:00:00|pipe
en_US.UTF-8|2025-12-31 13:00:00|file
C|2026-07-04 08:09:10|file
de_DE.UTF-8|2026-01-15 23:59:59|file|/?
de_DE.UTF-8|2026-01-15 23:59:59|pipe|a b|/h
de_DE.UTF-8|2026-01-15 23:59:59|file|/ä|x
de_DE.UTF-8|2026-01-15 23:59:59|pipe|/a b|/?
de_DE.UTF-8|2026-01-15 23:59:59|full
de_DE.UTF-8|2026-01-15 23:59:59|full|/x
EOF

expect_summary "the 32-bit and the 64-bit program print the same"
