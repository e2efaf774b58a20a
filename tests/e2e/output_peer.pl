#!/usr/bin/perl
# Runs a program with its standard output connected to a reader that this
# script plays, in a state the system itself makes, and tells what came of
# it: "status N" (and for "messages" the size of each message) on standard
# output, and what the reader received after its own filler into OUT.
#
# Usage: output_peer.pl CASE OUT PROGRAM [ARGUMENT...]
#   full-pipe     a non-blocking pipe, full when the program starts; read
#                 once the program waits for room (or has ended)
#   timed-socket  a blocking stream socket with a send timeout of 0.1 s,
#                 full when the program starts and never read
#   shut-socket   a non-blocking stream socket, full when the program
#                 starts; once the program waits for room, the reader shuts
#                 its side for reading (shutdown SHUT_RD) and reads no more
#   slow-socket   a non-blocking stream socket, full when the program
#                 starts; the reader holds back until the program has tried
#                 to write a dozen times more, then reads everything
#   messages      a SOCK_SEQPACKET socket, read as it comes: each write of
#                 the program arrives as one message
#   stopped-socket   a non-blocking stream socket, full when the program
#                 starts and never read: tells "waiting in poll" once the
#                 program has tried again after more than one wait for
#                 room, then kills it
#   blocked-socket   the same, blocking: tells "blocked in write" once the
#                 program sleeps inside a write, then kills it
#   (Where the program ends instead, these two tell its status too.)
#
# Every wait here is for a state of the program (a system call it sits in,
# a count of its writes, its end), never for a time. Whoever runs this
# script sets its limit and ends its process group (run_contained).
use strict;
use warnings;
use Fcntl qw(F_GETFL F_SETFL O_NONBLOCK);
use POSIX qw(WNOHANG);
use Socket qw(AF_UNIX PF_UNSPEC SOCK_SEQPACKET SOCK_STREAM SOL_SOCKET SO_SNDTIMEO);

my ($case, $out, @program) = @ARGV;
@program or die "usage: $0 CASE OUT PROGRAM [ARGUMENT...]\n";

sub set_non_blocking {
  my ($handle, $on) = @_;
  my $flags = fcntl($handle, F_GETFL, 0) or die "fcntl: $!";
  fcntl($handle, F_SETFL, $on ? $flags | O_NONBLOCK : $flags & ~O_NONBLOCK) or die "fcntl: $!";
}

# Writes until the writer takes not one byte more; returns the count.
sub fill {
  my ($writer) = @_;
  my $filler = 0;
  for my $size (4096, 1) {
    while (defined(my $n = syswrite($writer, "f" x $size))) { $filler += $n }
    $!{EAGAIN} or die "filling: $!";
  }
  return $filler;
}

my ($reader, $writer);
if ($case eq "full-pipe") {
  pipe($reader, $writer) or die "pipe: $!";
} else {
  my $type = $case eq "messages" ? SOCK_SEQPACKET : SOCK_STREAM;
  socketpair($reader, $writer, AF_UNIX, $type, PF_UNSPEC) or die "socketpair: $!";
}
my $filler = 0;
if ($case ne "messages") {
  set_non_blocking($writer, 1);
  $filler = fill($writer);
}
set_non_blocking($writer, 0) if $case eq "blocked-socket";
if ($case eq "timed-socket") {
  set_non_blocking($writer, 0);
  setsockopt($writer, SOL_SOCKET, SO_SNDTIMEO, pack("l!l!", 0, 100_000)) or die "setsockopt: $!";
}

my $pid = fork() // die "fork: $!";
if ($pid == 0) {
  close $reader;
  open(STDOUT, ">&", $writer) or die "dup: $!";
  exec @program or die "exec: $!";
}
close $writer;

my $status;
sub ended {
  return 1 if defined $status;
  if (waitpid($pid, WNOHANG) == $pid) { $status = $?; return 1 }
  return 0;
}

# Until the program has ended or CONDITION holds; checked every 10 ms.
sub wait_until {
  my ($condition) = @_;
  until (ended() || $condition->()) { select(undef, undef, undef, 0.01) }
}

# The program sits in poll or ppoll (x86-64: 7 and 271; arm64: 73). Where
# the system does not tell, the reader goes on at once.
my %polling = map { $_ => 1 } (7, 271, 73);
sub in_poll {
  open(my $call, "<", "/proc/$pid/syscall") or return 1;
  my ($number) = split / /, (<$call> // "");
  return defined $number && $polling{$number};
}

# Whether the program sleeps in write (x86-64: 1; arm64: 64), from /proc.
my %writing = map { $_ => 1 } (1, 64);
sub sleeps_in_write {
  open(my $stat, "<", "/proc/$pid/stat") or return 0;
  my ($state) = (<$stat> // "") =~ /\) (\S)/;
  open(my $call, "<", "/proc/$pid/syscall") or die "/proc/$pid/syscall: $!";
  my ($number) = split / /, (<$call> // "");
  return defined $state && $state eq "S" && defined $number && $writing{$number};
}

# The program's write calls so far, refused ones included; undefined where
# the system does not tell.
sub write_calls {
  open(my $io, "<", "/proc/$pid/io") or return undef;
  while (<$io>) { return $1 if /^syscw: (\d+)/ }
  return undef;
}

my ($data, @sizes) = ("");
sub read_all {
  while (my $n = sysread($reader, my $chunk, 65536)) { push @sizes, $n; $data .= $chunk }
}

if ($case eq "full-pipe") {
  wait_until(\&in_poll);
  read_all();
} elsif ($case eq "shut-socket") {
  wait_until(\&in_poll);
  shutdown($reader, 0) or die "shutdown: $!";
} elsif ($case eq "slow-socket") {
  wait_until(\&in_poll);
  my $before = write_calls();
  wait_until(sub { my $now = write_calls(); !defined $now || $now >= $before + 12 }) if defined $before;
  read_all();
} elsif ($case eq "messages") {
  read_all();
} elsif ($case eq "stopped-socket" || $case eq "blocked-socket") {
  # Two writes refused after the first wait: each came after a wait for
  # room that ran out, so the program has outwaited more than one wait.
  my $seen = "blocked in write";
  if ($case eq "stopped-socket") {
    wait_until(\&in_poll);
    my $before = ended() ? 0 : write_calls() // die "/proc/$pid/io: no syscw";
    wait_until(sub { (write_calls() // 0) >= $before + 2 && in_poll() });
    $seen = "waiting in poll";
  } else {
    wait_until(\&sleeps_in_write);
  }
  unless (ended()) {
    print "$seen\n";
    kill "KILL", $pid;
    waitpid($pid, 0);
    exit 0;
  }
}
unless (ended()) { waitpid($pid, 0); $status = $? }
# What is left to read once the program has ended (nothing for a reader
# that shut its side).
read_all() if $case ne "shut-socket";

my $received = "";
if ($case ne "shut-socket") {
  substr($data, 0, $filler) eq "f" x $filler or die "the filler changed";
  $received = substr($data, $filler);
}
open(my $o, ">", $out) or die "$out: $!";
print $o $received;
close $o;
print $status & 127 ? "signal " . ($status & 127) : "status " . ($status >> 8),
  $case eq "messages" ? ", writes @sizes" : "", "\n";
