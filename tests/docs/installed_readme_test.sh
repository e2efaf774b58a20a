#!/usr/bin/env bash
# Checks that the README a user gets installed has no dead link: every link
# of the installed copy, from `cmake --install` of a build and from the
# build's Debian package (which may compress it and its neighbours, as
# README.md.gz), is an absolute address (https:, mailto:, ...), a link
# within the page (#...), or names a file or folder that the same install
# holds beside it. Links are Markdown's [text](target), [id]: target and
# <scheme:...>, and HTML's href and src.
# Usage: installed_readme_test.sh BUILD_DIR (a built release preset, after
# cpack made its one package BUILD_DIR/jetzt_*.deb)
set -u
build=${1-}
. "$(dirname "${BASH_SOURCE[0]}")/../e2e/opening.sh"
need_command cmake cmake
need_command dpkg-deb dpkg
need_command perl perl
need_program "$build/jetzt"
need_made "cpack in $build (tools/test.sh makes it in its stage)" "$build"/jetzt_*.deb
begin
deb=$(echo "$build"/jetzt_*.deb)

cmake --install "$build" --prefix "$work/install/usr" >"$work/log" 2>&1 ||
  { fail "cmake --install $build:"; cat "$work/log"; }
mkdir "$work/deb"
dpkg-deb -x "$deb" "$work/deb" || fail "$deb cannot be unpacked"

# ROOT, what it is
for entry in "$work/install:cmake --install" "$work/deb:$(basename "$deb")"; do
  root=${entry%%:*} what=${entry#*:}
  doc=$root/usr/share/doc/jetzt
  if [ -f "$doc/README.md" ]; then
    readme=$doc/README.md
  elif [ -f "$doc/README.md.gz" ]; then
    gzip -dc "$doc/README.md.gz" >"$work/README.md" || fail "$what: README.md.gz cannot be read"
    readme=$work/README.md
  else
    fail "$what installs no README.md in /usr/share/doc/jetzt"
    continue
  fi
  perl -e '
    use strict; use warnings;
    my ($readme, $doc, $what) = @ARGV;
    open my $fh, "<", $readme or die "$readme: $!";
    my $text = do { local $/; <$fh> };
    $text =~ s/^(?: {4}|\t).*$//mg;    # code blocks
    $text =~ s/`[^`\n]*`//g;           # code spans
    my @targets;
    push @targets, $1 while $text =~ /\]\(\s*<?([^)\s>]+)/g;
    push @targets, $1 while $text =~ /^\s{0,3}\[[^\]]+\]:\s*<?(\S+?)>?\s*$/mg;
    push @targets, $1 while $text =~ /<([a-z][a-z0-9+.-]*:[^>\s]*)>/gi;
    push @targets, $1 while $text =~ /\b(?:href|src)\s*=\s*["\x27]([^"\x27]+)/gi;
    my $dead = 0;
    for my $target (@targets) {
      next if $target =~ /^[a-z][a-z0-9+.-]*:/i || $target =~ /^#/;
      (my $path = $target) =~ s/[#?].*//;
      next if -e "$doc/$path";
      print "FAIL: $what: README.md links to $target, which the install does not hold\n";
      $dead++;
    }
    print "$what: README.md has ", scalar(@targets), " link(s), $dead dead\n";
  ' "$readme" "$doc" "$what" >"$work/found" || fail "$what: README.md could not be read"
  cat "$work/found"
  failures=$((failures + $(grep -c '^FAIL' "$work/found")))
done

expect_summary "the installed README links only to absolute addresses and installed files"
