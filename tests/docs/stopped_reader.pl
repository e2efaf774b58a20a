#!/usr/bin/perl
# Runs a program with its standard output on a stream socket that is full
# when the program starts and whose reader never reads, and tells on
# standard output where the program waits: "waiting in poll" once it has
# tried again after more than one wait for room (a non-blocking socket),
# "blocked in write" once it sleeps inside a write (a blocking socket), or
# "status N" / "signal N" if it ended instead. A program that waits is
# killed once that is seen.
#
# Usage: stopped_reader.pl non-blocking|blocking PROGRAM [ARGUMENT...]
#
# Every wait here is for a state of the program (the system call it sits
# in, a count of its writes, its end), never for a time. Whoever runs this
# script sets its limit and ends its process group (run_contained).
use strict;
use warnings;
use Fcntl qw(F_GETFL F_SETFL O_NONBLOCK);
use POSIX qw(WNOHANG);
use Socket qw(AF_UNIX PF_UNSPEC SOCK_STREAM);

my ($case, @program) = @ARGV;
@program && $case =~ /^(?:non-blocking|blocking)$/
  or die "usage: $0 non-blocking|blocking PROGRAM [ARGUMENT...]\n";

sub set_non_blocking {
  my ($handle, $on) = @_;
  my $flags = fcntl($handle, F_GETFL, 0) or die "fcntl: $!";
  fcntl($handle, F_SETFL, $on ? $flags | O_NONBLOCK : $flags & ~O_NONBLOCK) or die "fcntl: $!";
}

socketpair(my $reader, my $writer, AF_UNIX, SOCK_STREAM, PF_UNSPEC) or die "socketpair: $!";
set_non_blocking($writer, 1);
for my $size (4096, 1) {
  while (defined syswrite($writer, "f" x $size)) {}
  $!{EAGAIN} or die "filling: $!";
}
set_non_blocking($writer, 0) if $case eq "blocking";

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
sub wait_until {  # until the program has ended or CONDITION holds; checked every 10 ms
  my ($condition) = @_;
  until (ended() || $condition->()) { select(undef, undef, undef, 0.01) }
}

# The system call the program sits in, from /proc (x86-64: poll 7, ppoll
# 271, write 1; arm64: ppoll 73, write 64), and whether it sleeps there.
my %call = (poll => {7 => 1, 271 => 1, 73 => 1}, write => {1 => 1, 64 => 1});
sub sleeps_in {
  my ($name) = @_;
  open(my $stat, "<", "/proc/$pid/stat") or return 0;
  my ($state) = (<$stat> // "") =~ /\) (\S)/;
  open(my $syscall, "<", "/proc/$pid/syscall") or die "/proc/$pid/syscall: $!";
  my ($number) = split / /, (<$syscall> // "");
  return defined $state && $state eq "S" && defined $number && $call{$name}{$number};
}
sub write_calls {  # the program's write calls so far, refused ones included
  open(my $io, "<", "/proc/$pid/io") or die "/proc/$pid/io: $!";
  while (<$io>) { return $1 if /^syscw: (\d+)/ }
  die "/proc/$pid/io: no syscw";
}

my $seen;
if ($case eq "non-blocking") {
  # Two writes refused after the first wait: each came after a wait for
  # room that ran out, so the program has outwaited more than one wait.
  wait_until(sub { sleeps_in("poll") });
  my $before = ended() ? 0 : write_calls();
  wait_until(sub { write_calls() >= $before + 2 && sleeps_in("poll") });
  $seen = "waiting in poll";
} else {
  wait_until(sub { sleeps_in("write") });
  $seen = "blocked in write";
}
if (ended()) {
  print $status & 127 ? "signal " . ($status & 127) : "status " . ($status >> 8), "\n";
} else {
  print "$seen\n";
  kill "KILL", $pid;
  waitpid($pid, 0);
}
