#!/usr/bin/env bash
# Holds what the documents say of a socket reader to what the program does.
# A reader that just stops reading keeps the program waiting as long as it
# takes: on a full non-blocking socket it still waits for room after more
# than one wait of 0.25 s, on a full blocking one it sleeps in its write.
# A reader that shut its side for reading (shutdown SHUT_RD) gets
# "E/A-Fehler 232", status 1. The English reference and the manual page
# must say both; no document may give error 232 to a reader that only
# stopped reading. A sentence ends at . ! or ? before a blank, and a
# Markdown table row is one; Markdown's code marks are taken out, the manual
# page is read as man shows it.
# Usage: socket_reader_test.sh path/to/jetzt docs/behaviour.md LIESMICH.md BUILD_DIR/docs/jetzt.1
set -u
. "$(dirname "${BASH_SOURCE[0]}")/../e2e/opening.sh"
need_fake_clock
need_command perl perl
need_command man man-db
need_program "${1-}"
need_file "${2-}" "the project's sources"
need_file "${3-}" "the project's sources"
need_file "${4-}" "a configured build"
begin
jetzt=$(readlink -f "$1")
export TZ=UTC LC_ALL=C
freeze '2026-01-15 23:59:59'

# --- What the program does ---------------------------------------------------
# reader | what the peer tells
while IFS='|' read -r reader expected; do
  run_contained 60 perl "$e2e_dir/output_peer.pl" "$reader" "$work/out" "${frozen[@]}" "$jetzt" \
    >"$work/result" 2>"$work/err"
  [ $? != 137 ] || echo "no such state within the limit of 60 s" >>"$work/result"
  [ "$(cat "$work/result")" = "$expected" ] ||
    fail "$reader, reader stopped: expected \"$expected\", got: $(cat "$work/result" "$work/err")"
done <<'EOF'
stopped-socket|waiting in poll
blocked-socket|blocked in write
EOF
run_contained 60 perl "$e2e_dir/output_peer.pl" shut-socket "$work/out" "${frozen[@]}" "$jetzt" \
  >"$work/result" 2>"$work/err"
[ "$(cat "$work/result")" = "status 1" ] && [ "$(tr -d '\r' <"$work/err")" = "EInOutError: E/A-Fehler 232" ] ||
  fail "reader shut its side: expected status 1 and E/A-Fehler 232, got: $(cat "$work/result" "$work/err")"

# --- What the documents say ----------------------------------------------------
LC_ALL=C.UTF-8 MANWIDTH=1000 man -l -P cat "$4" >"$work/page" 2>&1 || fail "$4: man cannot show the page"
# DOCUMENT | its text | language | whether it must tell both cases
while IFS='|' read -r name text language tells; do
  perl -CSD -e '
    use strict; use warnings; use utf8;
    my ($file, $name, $language, $tells) = @ARGV;
    open my $fh, "<:encoding(UTF-8)", $file or die "$file: $!";
    my $text = do { local $/; <$fh> };
    $text =~ s/^(\|.*\|)[ \t]*$/$1./mg;  # a table row ends like a sentence
    $text =~ s/`//g;
    $text =~ s/\s+/ /g;
    my @sentences = split /(?<=[.!?]) /, $text;
    my %stopped = (en => qr/\bstops? reading|\bstopped reading|\bno longer reads/i,
                   de => qr/nicht mehr liest|liest (?:er )?(?:gar )?nicht mehr|aufgehört zu lesen/i);
    my %waits = (en => qr/\bwait/i, de => qr/\bwartet/i);
    my $failed = 0;
    for (grep { /\b232\b/ && /$stopped{$language}/ } @sentences) {
      print "FAIL: $name gives error 232 to a reader that only stopped reading: $_\n";
      $failed++;
    }
    if ($tells) {
      grep { /\b232\b/ && /shutdown/ } @sentences or
        do { print "FAIL: $name does not give error 232 to a reader that shut its side (shutdown)\n"; $failed++ };
      grep { /$stopped{$language}/ && /$waits{$language}/ && !/\b232\b/ } @sentences or
        do { print "FAIL: $name does not say that the program waits for a reader that stopped reading\n"; $failed++ };
    }
    exit($failed ? 1 : 0);
  ' "$text" "$name" "$language" "$tells" >"$work/found"
  take_findings "$name" "$work/found" "$?"
done <<EOF
$2|$2|en|1
$3|$3|de|
$4|$work/page|de|1
EOF

expect_summary "a socket reader that stops is waited for, one that shut its side gets error 232, as $2 and $4 say"
