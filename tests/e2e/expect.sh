# Checks shared by the test scripts; opening.sh's begin sources this file
# after making $work (a scratch folder). A check that fails prints why and
# counts (fail); the script ends with expect_summary.

failures=0

# The program runs directly, or under JETZT_RUNNER, a qemu-user emulator
# such as qemu-aarch64: "${runner[@]}" "$program" runs it on the real clock.
runner=()
[ -z "${JETZT_RUNNER-}" ] || runner=("$JETZT_RUNNER")

# freeze INSTANT sets "${frozen[@]}", the prefix that runs a program with
# its wall clock frozen at INSTANT (as date -d reads it, in UTC; @SECONDS
# too): the frozen clock of tests/fakeclock (JETZT_FAKE_CLOCK, see
# need_fake_clock) preloaded into the program, or under the emulator into
# the emulated program alone.
freeze() {
  local seconds
  seconds=$(TZ=UTC date -d "$1" +%s) || { echo "freeze: no instant: $1" >&2; return 2; }
  if [ -n "${JETZT_RUNNER-}" ]; then
    frozen=(env "QEMU_SET_ENV=LD_PRELOAD=$JETZT_FAKE_CLOCK,JETZT_FAKE_TIME=$seconds" "$JETZT_RUNNER")
  else
    frozen=(env "LD_PRELOAD=$JETZT_FAKE_CLOCK" "JETZT_FAKE_TIME=$seconds")
  fi
}

# A check that fails says why and counts; expect_summary ends the script.
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The findings of a checker of its own that a test ran: its "FAIL: ..."
# lines in FILE, shown and counted as failures; a checker that ended with
# a STATUS other than 0 and no such line could not read WHAT, which fails.
take_findings() {  # take_findings WHAT FILE STATUS
  local found
  cat "$2"
  found=$(grep -c '^FAIL' "$2")
  failures=$((failures + found))
  [ "$3" = 0 ] || [ "$found" -gt 0 ] || fail "$1 could not be read"
}

same_lines() {  # same_lines WHAT EXPECTED_FILE ACTUAL_FILE
  diff -u "$2" "$3" >"$work/diff" || { fail "$1:"; cat "$work/diff"; }
}

expect_bytes() {  # expect_bytes WHAT FILE EXPECTED(printf format)
  printf "$3" >"$work/expected"
  cmp -s "$work/expected" "$2" || {
    fail "$1"
    diff <(od -c "$work/expected") <(od -c "$2") | head -20
  }
}

expect_rc() { [ "$rc" = "$2" ] || fail "$1: exit status $rc, expected $2"; }
expect_no_stderr() { [ -s "$work/err" ] && fail "$1: standard error: $(od -c "$work/err" | head -3)"; true; }

# The build's settings and its header and help lines (header_lines,
# help_lines), which CMake writes beside the program under test
# (generated/program_texts.sh), or from JETZT_PROGRAM_TEXTS.
texts_file=$(program_texts_of "${1-.}")
[ ! -f "$texts_file" ] || . "$texts_file"

# The lines as a printf format, PROGRAM replaced by NAME (itself a printf
# format), each line ended by EOL.
lines_of() {  # lines_of NAME EOL LINE...
  local name=$1 eol=$2 line
  shift 2
  [ -n "${project_version-}" ] ||
    { echo "no build texts in \"$texts_file\" (configure the build, or set JETZT_PROGRAM_TEXTS)" >&2; return 1; }
  for line; do
    line=${line//\\/\\\\}
    line=${line//%/%%}
    printf '%s' "${line//PROGRAM/"$name"}$eol"
  done
}
# The header and the help of a run of the program called NAME (printf
# format), with CR LF or the line end EOL.
header_of() { lines_of "$1" "${2-\\r\\n}" "${header_lines[@]}"; }
help_of() { lines_of "$1" "${2-\\r\\n}" "${help_lines[@]}"; }

# The end of every test script: status 1 after any failure, else 0 with
# MESSAGE (what was checked).
expect_summary() {  # expect_summary [MESSAGE]
  if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)"
    exit 1
  fi
  echo "${1:-all checks passed}"
}
