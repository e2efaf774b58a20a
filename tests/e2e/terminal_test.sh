#!/usr/bin/env bash
# End-to-end tests of the program on a terminal, which script(1) gives it as
# a pseudo-terminal: it leaves the terminal's modes as it found them, raw
# or sane, also when a signal ends it during a blocked write; its lines
# reach the terminal; the bell rings in the terminal's foreground only, with
# and without job control; a background job writing to a tostop terminal
# is stopped like any other program.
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

# --- The modes as found -------------------------------------------------------
# stty raw clears ISIG (processed input) and OPOST (processed output); sane
# has both. Output on the terminal: every line reaches it (with OPOST, the
# terminal's own CR before each LF).
for modes in 'raw -echo' sane; do
  for output in '>/dev/null' '>"$work/out"' ''; do
    what="stty $modes, output ${output:-on the terminal}"
    on_terminal "stty $modes; stty -g >\$work/before; $run $output; echo \$? >\$work/rc; stty -g >\$work/after"
    rc=$(cat "$work/rc" 2>/dev/null)
    expect_rc "$what" 0
    same_modes "$what"
    [ -n "$output" ] && continue
    printf "$header$datetime" | tr -d '\r' >"$work/lines"
    while IFS= read -r line; do
      grep -qF -- "$line" "$work/typescript" || fail "$what: line \"$line\" not on the terminal"
    done <"$work/lines"
  done
done

# A signal while the program waits on a full pipe: the signal's own end
# (status 128 + its number), the modes as found. The signal is sent once
# the program waits in its write, so after its start-up.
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
  until [ -s "$work/pid" ] && [ "$(cut -d" " -f3 "/proc/$(cat "$work/pid")/stat" 2>/dev/null)" = S ] &&
    grep -q pipe_write "/proc/$(cat "$work/pid")/wchan" 2>/dev/null; do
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
# With tostop, the bell on the terminal would stop it: it rings none, and
# writes the same bytes; with -isig too, as on any terminal.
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

# Writing to a tostop terminal from the background: stopped by SIGTTOU
# (status 128 + 22), as any program, the modes as found.
on_terminal "set -m; stty tostop; stty -g >\$work/before
  $run & wait \$!; echo \$? >\$work/rc
  kill -KILL %1 2>/dev/null; stty -g >\$work/after"
rc=$(cat "$work/rc" 2>/dev/null)
expect_rc "background job writing to a tostop terminal" 150
same_modes "background job writing to a tostop terminal"

# --- The bell, as each kind of shell starts the program ----------------------
# It rings where the program is in the terminal's foreground process group,
# whatever its own group and the session are: a shell without job control
# runs it in the session's group, one with job control (any interactive
# shell) in a group of its own, which the shell puts in the foreground or
# leaves in the background. job.sh notes the group, the session and the
# terminal's foreground group of the process that becomes the program.
cat >"$work/job.sh" <<'EOF2'
cut -d" " -f5,6,8 /proc/$$/stat >"$work/ids"
exec "$@"
EOF2
job="bash \$work/job.sh $run"
while IFS='|' read -r what commands grouping bell; do
  rm -f "$work/ids" "$work/out"
  on_terminal "$commands; echo \$? >\$work/rc"
  rc=$(cat "$work/rc" 2>/dev/null)
  expect_rc "$what" 0
  expect_bytes "$what" "$work/out" "$header${help}Der Parameter \"/X\" existiert nicht!\r\n"
  group=none session= foreground=
  read -r group session foreground <"$work/ids" || fail "$what: no ids of the job"
  case "$group" in
    "$session") found="the session's group" ;;
    "$foreground") found="a foreground group of its own" ;;
    *) found="a background group of its own" ;;
  esac
  [ "$found" = "$grouping" ] || fail "$what: the job ran in $found, not in $grouping"
  if grep -q $'\a' "$work/typescript"; then rang=yes; else rang=no; fi
  [ "$rang" = "$bell" ] || fail "$what: bell on the terminal: $rang, expected $bell"
done <<EOF
without job control|$job /x >\$work/out|the session's group|yes
job control, foreground job|set -m; $job /x >\$work/out|a foreground group of its own|yes
job control, background job|set -m; $job /x >\$work/out & wait \$!|a background group of its own|no
EOF

expect_summary
