#!/usr/bin/env bash
# Holds the references to one statement about the terminal: the program
# reads the terminal's modes and never changes them, so Ctrl-C, Ctrl-Z and
# the output behave as the terminal is set. The English reference and the
# manual page must say so in their language; they and the German guide,
# which leaves it to the manual page, may not promise what the program no
# longer does: switching a mode on for the run, or putting the terminal
# back when the run ends or stops. The texts are compared with their line
# breaks and Markdown's code marks taken out; the manual page as man shows
# it, on one line per paragraph.
# Usage: terminal_statement_test.sh docs/behaviour.md LIESMICH.md BUILD_DIR/docs/jetzt.1
set -u
. "$(dirname "${BASH_SOURCE[0]}")/../e2e/opening.sh"
need_command perl perl
need_command man man-db
need_file "${1-}" "the project's sources"
need_file "${2-}" "the project's sources"
need_file "${3-}" "a configured build"
begin
LC_ALL=C.UTF-8 MANWIDTH=1000 man -l -P cat "$3" >"$work/page" 2>&1 ||
  fail "$3: man cannot show the page"

# DOCUMENT, its text, its language, whether it must make the statement.
statements=(
  "$1:$1:en:says"
  "$2:$2:de:"
  "$3:$work/page:de:says"
)
for entry in "${statements[@]}"; do
  IFS=: read -r name text language says <<<"$entry"
  perl -CSD -e '
    use strict; use warnings; use utf8;
    my ($name, $language, $must_say) = @ARGV[1, 2, 3];
    open my $fh, "<:encoding(UTF-8)", $ARGV[0] or die "$ARGV[0]: $!";
    my $text = do { local $/; <$fh> };
    $text =~ s/`//g;
    $text =~ s/\s+/ /g;
    # What each document must say, and what none may say any more.
    my %says = (
      en => ["the terminal\x27s modes are read, never changed",
             "Ctrl-C, Ctrl-Z and the output behave as the terminal is set"],
      de => ["die Einstellungen des Terminals nur und ändert sie nie",
             "Strg+C und Strg+Z wirken, und die Ausgabe erscheint, so wie das Terminal eingestellt ist"],
    );
    my %promises = (
      en => [qr/\bput(?:s|ting)?\b(?: [\w\x27-]+){0,3} back\b/i,
             qr/\bswitch(?:es|ed|ing)?\b(?: [\w\x27-]+){0,3} (?:on|off) again\b/i,
             qr/\brestor(?:e|es|ed|ing)\b[^.]{0,60}\b(?:terminal|modes?|flags?)\b/i,
             qr/\b(?:ISIG|OPOST)\b/],
      de => [qr/wieder\s?her/i, qr/zurück(?:zu)?(?:stell|gestellt)/i, qr/stellt[^.]{0,60}zurück/i,
             qr/schaltet[^.]{0,60}wieder ein/i, qr/für die Dauer des Laufs/i,
             qr/\b(?:ISIG|OPOST)\b/],
    );
    my $failed = 0;
    for my $sentence ($must_say ? @{ $says{$language} } : ()) {
      next if index($text, $sentence) >= 0;
      print "FAIL: $name does not say: $sentence\n";
      $failed++;
    }
    for my $promise (@{ $promises{$language} }) {
      next unless $text =~ /(.{0,50}$promise.{0,30})/;
      print "FAIL: $name still says the program changes or puts back the terminal: ...$1...\n";
      $failed++;
    }
    exit($failed ? 1 : 0);
  ' "$text" "$name" "$language" "$says" >"$work/found"
  take_findings "$name" "$work/found" "$?"
done

expect_summary "one statement about the terminal in $1 and $3, and no promise to put it back in $1, $2 or $3"
