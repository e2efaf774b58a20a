#!/usr/bin/env bash
# End-to-end tests of the program on a terminal, which script(1) gives it as
# a pseudo-terminal: the modes it switches on at start-up are put back when
# it ends, also when a signal ends it during a blocked write; run as a
# background job it neither stops nor touches the terminal.
# Usage: terminal_test.sh path/to/jetzt
set -u
. "$(dirname "${BASH_SOURCE[0]}")/opening.sh"
need_fake_clock
need_command script bsdutils
need_command perl perl
need_program "$1"
begin
jetzt=$(readlink -f "$1")
export jetzt work
export TZ=UTC LC_ALL=C

# Runs a bash command line on a fresh pseudo-terminal; what the terminal
# shows goes to $work/typescript. A run that hangs is ended after 30 s.
on_terminal() {  # on_terminal COMMANDS
  rm -f "$work/before" "$work/after" "$work/rc"
  timeout 30 script -qefc "bash -c '$1'" /dev/null </dev/null >"$work/typescript" 2>&1 ||
    fail "script: $1"
}
same_modes() {  # same_modes WHAT
  [ -s "$work/before" ] && cmp -s "$work/before" "$work/after" ||
    fail "$1: terminal modes before $(cat "$work/before" 2>/dev/null), after $(cat "$work/after" 2>/dev/null)"
}

header=$(header_of jetzt)
datetime="Datum:   Do., 15. J\xc3\xa4nner 2026\r\nUhrzeit: 23:59:59\r\n"
help=$(help_of jetzt)
freeze '2026-01-15 23:59:59'
run=$(printf '%q ' "${frozen[@]}" "$jetzt")

# --- What start-up switches on is switched off again --------------------------
# stty raw clears ISIG (processed input) and OPOST (processed output).
for output in '>/dev/null' '>"$work/out"' ''; do
  on_terminal "stty raw; stty -g >\$work/before; $run $output; echo \$? >\$work/rc; stty -g >\$work/after"
  rc=$(cat "$work/rc" 2>/dev/null)
  expect_rc "raw terminal, output ${output:-on the terminal}" 0
  same_modes "raw terminal, output ${output:-on the terminal}"
done

# Modes that were already on stay as they are.
on_terminal "stty sane; stty -g >\$work/before; $run >/dev/null; stty -g >\$work/after"
same_modes "sane terminal"

# A signal while the program waits on a full pipe: modes back, then the
# signal's own end (status 128 + its number). The signal is sent once the
# program has changed the terminal, so after its start-up.
cat >"$work/blocked.sh" <<'EOF2'
sig=$1
stty raw
stty -g >"$work/before"
mkfifo "$work/fifo"
exec 3<>"$work/fifo"
perl -e 'use Fcntl; open(my $w, ">", $ARGV[0]) or die; fcntl($w, F_SETFL, O_NONBLOCK);
  1 while syswrite($w, "x" x 4096)' "$work/fifo"
rm -f "$work/pid"
(
  until [ -s "$work/pid" ] && [ "$(stty -g </dev/tty)" != "$(cat "$work/before")" ]; do
    sleep 0.05
  done
  kill -"$sig" "$(cat "$work/pid")"
) &
sh -c 'echo $$ >"$work/pid"; exec "$jetzt"' >"$work/fifo"
echo $? >"$work/rc"
stty -g >"$work/after"
rm -f "$work/fifo"
EOF2
for case in INT:130 TERM:143 HUP:129; do
  sig=${case%:*}
  on_terminal "bash \$work/blocked.sh $sig"
  rc=$(cat "$work/rc" 2>/dev/null)
  expect_rc "SIG$sig during a blocked write" "${case#*:}"
  same_modes "SIG$sig during a blocked write"
done

# --- A background job -----------------------------------------------------
# With tostop, the bell on the terminal would stop it; with -isig, setting
# processed input would. It does neither, and writes the same bytes.
background() {  # background STTY ARGS EXPECTED
  on_terminal "set -m; stty $1; stty -g >\$work/before
    $run $2 >\$work/out & wait \$!; echo \$? >\$work/rc
    kill -KILL %1 2>/dev/null; stty -g >\$work/after"
  rc=$(cat "$work/rc" 2>/dev/null)
  expect_rc "background job, stty $1" 0
  expect_bytes "background job, stty $1" "$work/out" "$3"
  same_modes "background job, stty $1"
  grep -q $'\a' "$work/typescript" && fail "background job, stty $1: the bell rang"
}
background tostop /x "$header${help}Der Parameter \"/X\" existiert nicht!\r\n"
background -isig "" "$header$datetime"

# In the foreground the bell rings.
on_terminal "$run /x >\$work/out"
grep -q $'\a' "$work/typescript" || fail "foreground /x: no bell on the terminal"

expect_summary
