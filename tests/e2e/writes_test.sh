#!/usr/bin/env bash
# End-to-end tests of how the program's writes meet the system, each with a
# condition the system itself produces: a non-blocking pipe that is full
# when the program starts, a file-size limit that falls inside the last
# write, and the blocks a reader receives (a SOCK_SEQPACKET socket as
# standard output keeps each write's boundary).
# Usage: writes_test.sh path/to/jetzt path/to/fake_clock.so (the frozen
# clock of tests/fakeclock: the program is the process the reader watches,
# with no wrapper in between)
set -u
. "$(dirname "${BASH_SOURCE[0]}")/opening.sh"
need_command perl perl
need_command prlimit util-linux
need_program "$1"
need_program "${2:-fake_clock.so}"
begin
jetzt=$(readlink -f "$1")

export TZ=UTC LC_ALL=C
frozen=(env "LD_PRELOAD=$(readlink -f "$2")" "JETZT_FAKE_TIME=$(date -u -d '2026-01-15 23:59:59' +%s)")
expected="$(header_of jetzt)Datum:   Do., 15. J\xc3\xa4nner 2026\r\nUhrzeit: 23:59:59\r\n"
printf "$expected" >"$work/clean"
length=$(stat -c %s "$work/clean")

# --- A non-blocking pipe, full before the first write ------------------------
# A parent (Node.js, Python) may hand over a pipe set O_NONBLOCK. It is
# filled until it takes not one byte more; the reader starts only once the
# program waits for room (blocked in poll) or has ended, so its first write
# surely meets the full pipe. Then everything must arrive, status 0.
perl -e '
  use strict; use warnings;
  use Fcntl qw(F_GETFL F_SETFL O_NONBLOCK);
  use POSIX qw(WNOHANG);
  my ($out, @program) = @ARGV;
  pipe(my $r, my $w) or die "pipe: $!";
  fcntl($w, F_SETFL, fcntl($w, F_GETFL, 0) | O_NONBLOCK) or die "fcntl: $!";
  my $filler = 0;
  for my $size (4096, 1) {
    while (defined(my $n = syswrite($w, "f" x $size))) { $filler += $n }
    $!{EAGAIN} or die "filling: $!";
  }
  my $pid = fork() // die "fork: $!";
  if ($pid == 0) {
    close $r;
    open(STDOUT, ">&", $w) or die;
    exec @program or die "exec: $!";
  }
  close $w;
  # A program that never ends (a wait that never returns) fails here.
  local $SIG{ALRM} = sub { kill "KILL", $pid; print "hangs\n"; exit 0 };
  alarm 120;
  # The numbers of poll and ppoll (x86-64, then arm64).
  my %polling = map { $_ => 1 } (7, 271, 73);
  my $status;
  while (1) {
    if (waitpid($pid, WNOHANG) == $pid) { $status = $?; last }
    open(my $call, "<", "/proc/$pid/syscall") or last;
    my ($number) = split / /, (<$call> // "");
    last if defined $number and $polling{$number};
    select(undef, undef, undef, 0.01);
  }
  my $data = "";
  while (sysread($r, my $chunk, 65536)) { $data .= $chunk }
  if (!defined $status) { waitpid($pid, 0); $status = $? }
  substr($data, 0, $filler) eq "f" x $filler or die "filler changed";
  open(my $o, ">", $out) or die; print $o substr($data, $filler); close $o;
  print "status ", $status >> 8, "\n";
' "$work/out" "${frozen[@]}" "$jetzt" >"$work/result" 2>"$work/err"
[ "$(cat "$work/result")" = "status 0" ] || fail "full non-blocking pipe: $(cat "$work/result" "$work/err")"
expect_bytes "full non-blocking pipe, output" "$work/out" "$expected"

# --- A file-size limit inside the last write ---------------------------------
# A file gets 128-byte blocks and the rest at the end; the limit lets the
# last write through in part. The part arrives, the rest is reported as
# error 223 and the run fails: never status 0 with bytes lost.
blocks=$((length / 128))
[ $((length - blocks * 128)) -ge 2 ] || fail "the run's last write is too short to cut: $length bytes"
limit=$((length - 1))
prlimit --fsize=$limit "${frozen[@]}" "$jetzt" >"$work/out" 2>"$work/err"
rc=$?
expect_rc "file-size limit of $limit bytes" 1
expect_bytes "file-size limit, report" "$work/err" "EInOutError: E/A-Fehler 223\r\n"
cmp -s "$work/out" <(head -c $limit "$work/clean") ||
  fail "file-size limit: the file is not the run's first $limit bytes"

# --- Blocks as a reader receives them ------------------------------------------
# A socket as standard output counts as a pipe: 128-byte blocks, then the
# rest at the end. SOCK_SEQPACKET delivers each write as one message.
perl -e '
  use strict; use warnings;
  use Socket qw(AF_UNIX SOCK_SEQPACKET PF_UNSPEC);
  my ($out, @program) = @ARGV;
  socketpair(my $reader, my $writer, AF_UNIX, SOCK_SEQPACKET, PF_UNSPEC) or die "socketpair: $!";
  my $pid = fork() // die "fork: $!";
  if ($pid == 0) {
    close $reader;
    open(STDOUT, ">&", $writer) or die;
    exec @program or die "exec: $!";
  }
  close $writer;
  my ($data, @sizes) = ("");
  while (my $n = sysread($reader, my $message, 65536)) { push @sizes, $n; $data .= $message }
  waitpid($pid, 0);
  open(my $o, ">", $out) or die; print $o $data; close $o;
  print "status ", $? >> 8, ", writes @sizes\n";
' "$work/out" "${frozen[@]}" "$jetzt" >"$work/result" 2>"$work/err"
sizes=$(printf '128 %.0s' $(seq $blocks))$((length - blocks * 128))
[ "$(cat "$work/result")" = "status 0, writes $sizes" ] ||
  fail "blocks to a socket: $(cat "$work/result" "$work/err"), expected writes $sizes"
expect_bytes "blocks to a socket, output" "$work/out" "$expected"

expect_summary
