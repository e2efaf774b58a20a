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

# The header of a run of the program called NAME (printf format).
header_of() {
  printf '%s' "\r\n$1 V1.01 (D10.3)\r\nDatum und Uhrzeit auf der Konsole. (C) Die Autoren von jetzt, 2009-2019\r\n    E-Mail: jetzt@example.org, Internet: https://example.org/jetzt\r\n\r\n"
}

expect_summary() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)"
    exit 1
  fi
  echo "all end-to-end checks passed"
}
