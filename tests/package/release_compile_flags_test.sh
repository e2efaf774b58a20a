#!/usr/bin/env bash
# Checks that every source of the release program was compiled with each
# protection cmake/hardening.cmake gives a Linux program: the stack
# protector (strong), stack-clash protection, _FORTIFY_SOURCE (2 or more,
# with the optimiser it needs), format strings checked, position-independent
# code for the executable. It reads the compile commands of the build
# (compile_commands.json), where the last of two opposite flags wins, so a
# flag lost from hardening.cmake fails here even where hardening-check
# cannot see it in the program file: it counts only fortified calls, and
# finds stack-clash probes only in a frame large enough for one. (RELRO,
# immediate binding and PIE linking are the link's, which
# linux_hardening_test.sh checks in the program file.)
# Usage: release_compile_flags_test.sh BUILD_DIR SOURCE_DIR
set -u
build=$1 source=$2
. "$(dirname "${BASH_SOURCE[0]}")/../e2e/opening.sh"
need_command perl perl
need_made "cmake --preset release (tools/test.sh makes it in its stage)" "$build/compile_commands.json"
begin

# One line per source of the program and protection missing from it.
perl -MJSON::PP -e '
  my ($file, $source) = @ARGV;
  open(my $in, "<", $file) or die "$file: $!";
  my $commands = decode_json(do { local $/; <$in> });
  # Each protection: what flags of its kind look like, and what the last of
  # them must be.
  my @protections = (
    ["stack protector", qr/^-f(no-)?stack-protector/, qr/^-fstack-protector-(strong|all)$/],
    ["stack-clash protection", qr/^-f(no-)?stack-clash-protection$/, qr/^-fstack-clash-protection$/],
    ["_FORTIFY_SOURCE", qr/^-[DU]_FORTIFY_SOURCE\b/, qr/^-D_FORTIFY_SOURCE=[2-9]$/],
    ["optimiser for _FORTIFY_SOURCE", qr/^-O/, qr/^-O([1-9]|s|g|fast)?$/],
    ["format checks", qr/^-W(no-)?format$/, qr/^-Wformat$/],
    ["format-security error", qr/^-W(no-)?(error=)?format-security$/, qr/^-Werror=format-security$/],
    ["position-independent executable code", qr/^-f(no-)?(pic|PIC|pie|PIE)$/, qr/^-f(pie|PIE)$/],
  );
  my $sources = 0;
  for my $entry (@$commands) {
    my $name = $entry->{file};
    next unless $name =~ m{^\Q$source\E/(app|lib|runtime)/};
    $sources++;
    my @words = $entry->{arguments} ? @{$entry->{arguments}} : split(" ", $entry->{command});
    for my $p (@protections) {
      my ($what, $kind, $wanted) = @$p;
      my @of_kind = grep { $_ =~ $kind } @words;
      my $last = @of_kind ? $of_kind[-1] : "no such flag";
      print "$name: $what ($last)\n" unless $last =~ $wanted;
    }
  }
  print "no source of the program among the compile commands\n" unless $sources;
  print STDERR "$sources sources\n";
' "$build/compile_commands.json" "$(cd "$source" && pwd)" >"$work/missing" 2>"$work/count" ||
  fail "reading $build/compile_commands.json: $(cat "$work/count")"
if [ -s "$work/missing" ]; then
  fail "protections missing from the release build's compile commands:"
  cat "$work/missing"
fi
expect_summary "$(cat "$work/count") of the release program: every protection of hardening.cmake"
