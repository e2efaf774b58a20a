#!/usr/bin/env bash
# Checks that the German guide and the manual page tell each thing once: no
# sentence of more than 40 characters of LIESMICH.md stands in the manual
# page as man shows it. The examples' commands and what they print may
# stand in both: Markdown's code blocks and the page's .EX blocks are left
# out. A sentence ends at . ! or ? before a blank, at a table cell and at a
# paragraph's end; Markdown's marks (`, **, list bullets, headings' #) and
# the page's typography (its minus sign, its hard blanks) are taken out
# before the texts are compared.
# Usage: shared_sentences_test.sh LIESMICH.md BUILD_DIR/docs/jetzt.1
set -u
. "$(dirname "${BASH_SOURCE[0]}")/../e2e/opening.sh"
need_command perl perl
need_command man man-db
need_file "${1-}" "the project's sources"
need_file "${2-}" "a configured build"
begin

# The page without its example blocks, one paragraph a line.
sed '/^\.EX/,/^\.EE/d' "$2" >"$work/page.1"
LC_ALL=C.UTF-8 MANWIDTH=1000 man -l -P cat "$work/page.1" >"$work/page" 2>&1 ||
  fail "$2: man cannot show the page"

perl -CSD -e '
  use strict; use warnings; use utf8;
  sub slurp { open my $fh, "<:encoding(UTF-8)", $_[0] or die "$_[0]: $!"; local $/; <$fh> }
  sub plain { my $t = shift; $t =~ tr/\x{2212}\x{2010}\x{a0}/\-\- /; $t =~ s/\s+/ /g; $t =~ s/^ | $//g; $t }
  my ($guide_file, $page_file) = @ARGV;
  my $page = " " . plain(slurp($page_file)) . " ";
  my $guide = slurp($guide_file);
  $guide =~ s/^(?: {4}|\t).*$//mg;          # code blocks: commands and output
  $guide =~ s/^\s*\|[-| ]+\|\s*$//mg;       # table rules
  $guide =~ s/^#+ //mg;
  $guide =~ s/^\s*- //mg;
  $guide =~ s/`|\*\*//g;
  my ($long, $shared) = (0, 0);
  for my $paragraph (split /\n\s*\n|\|/, $guide) {
    for my $sentence (split /(?<=[.!?])\s+/, plain($paragraph)) {
      next if length($sentence) <= 40;
      $long++;
      next if index($page, " $sentence ") < 0 && index($page, " $sentence") < 0;
      $shared++;
      print "FAIL: in both $guide_file and the manual page: $sentence\n";
    }
  }
  print "$long sentence(s) of over 40 characters in $guide_file, $shared of them in the manual page\n";
' "$1" "$work/page" >"$work/found" || fail "the texts could not be read"
cat "$work/found"
failures=$((failures + $(grep -c '^FAIL' "$work/found")))

expect_summary "no sentence of over 40 characters in both $1 and $2"
