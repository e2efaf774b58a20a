# Checks shared by the end-to-end scripts; source this file after setting
# $work (a scratch folder). A check that fails prints why and counts; the
# script ends with expect_summary.

failures=0

# The program runs directly, or under JETZT_RUNNER, a qemu-user emulator
# such as qemu-aarch64: "${runner[@]}" "$program" runs it on the real clock.
runner=()
[ -z "${JETZT_RUNNER-}" ] || runner=("$JETZT_RUNNER")

# freeze 'YYYY-MM-DD HH:MM:SS' (UTC) sets "${frozen[@]}", the prefix that
# runs a program with its wall clock frozen at that instant: faketime, or
# under the emulator the fake clock library built for the target
# (JETZT_FAKE_CLOCK), which qemu preloads into the emulated program alone.
freeze() {
  if [ -n "${JETZT_RUNNER-}" ]; then
    frozen=(env "QEMU_SET_ENV=LD_PRELOAD=${JETZT_FAKE_CLOCK-},JETZT_FAKE_TIME=$(TZ=UTC date -d "$1" +%s)"
      "$JETZT_RUNNER")
  else
    frozen=(faketime -f "$1")
  fi
}

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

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

expect_summary() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)"
    exit 1
  fi
  echo "all end-to-end checks passed"
}
