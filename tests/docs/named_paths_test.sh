#!/usr/bin/env bash
# Checks that every file or folder of the repository that a document names
# exists: the paths in the README, LIESMICH.md, docs/*.md and the folders'
# READMEs, in code spans, code blocks and link targets. A path counts as
# the repository's when its first part is an entry of the checkout's top
# level, or in a folder's README of that folder: `runtime/os.h`,
# `tests/e2e/`, `tools/ci/*.sh` (a pattern names at least one file). A
# link is read from the document's folder. Not checked: what a build makes
# (build/..., out/...), system paths (/dev/full), parts in capitals that
# stand for a name (tools/ci/NN-name.sh, runtime/NAME/), and the few names
# below that a build makes in the tree's image. A bare file name of source
# (`terminal.cc`) must be the name of some file of the repository.
# Usage: named_paths_test.sh ROOT [DOCUMENT...]
set -u
. "$(dirname "${BASH_SOURCE[0]}")/../e2e/opening.sh"
need_command perl perl
root=${1-}
need_file "$root/README.md" "the project's sources"
begin
shift
cd "$root" || exit 1
documents=("$@")
[ "${#documents[@]}" -gt 0 ] || documents=(README.md LIESMICH.md docs/*.md */README.md)

# The repository's files: those git tracks or would track (new ones not yet
# committed), or outside a git checkout every file but a build's and git's
# own; a file removed from the checkout counts as gone.
if ! git ls-files -z --cached --others --exclude-standard >"$work/files" 2>/dev/null ||
   [ ! -s "$work/files" ]; then
  find . \( -path ./build -o -path ./out -o -path ./.git \) -prune -o -type f -printf '%P\0' >"$work/files"
fi

# Programs a build makes, named by where their source lies.
built='bench/paired_runs bench/classifier_benchmark build_settings.h'

perl -e '
  use strict; use warnings;
  my ($files_list, $built, @documents) = @ARGV;
  open my $fh, "<", $files_list or die "$files_list: $!";
  my @files = grep { -e } split /\0/, do { local $/; <$fh> };
  my %file = map { $_ => 1 } @files;
  my %folder;
  for (@files) { my $p = $_; $folder{$p} = 1 while $p =~ s{/[^/]*$}{}; }
  my %base = map { (m{([^/]+)$})[0] => 1 } @files;
  my %built = map { $_ => 1 } split " ", $built;
  my $source = qr/\.(?:cc|c|h|sh|cmake|inc|pl)$/;
  sub glob_re { my $g = quotemeta shift; $g =~ s/\\\*/[^\/]*/g; qr/^$g$/ }
  sub exists_path {
    my $p = shift; $p =~ s{/+$}{};
    return 1 if $file{$p} || $folder{$p};
    return 0 unless $p =~ /\*/;
    my $re = glob_re($p);
    return scalar grep { $_ =~ $re } @files, keys %folder;
  }
  for my $doc (@documents) {
    open my $in, "<", $doc or die "$doc: $!";
    my $text = do { local $/; <$in> };
    (my $dir = $doc) =~ s{/?[^/]*$}{};
    my @tokens;
    my $prose = $text;
    $prose =~ s/^(?: {4}|\t)(.*)$/push @tokens, [code => $1]; ""/mge;
    while ($prose =~ /`([^`\n]+)`/g) { push @tokens, [span => $1] }
    while ($prose =~ /\]\(([^)\s]+)\)/g) { push @tokens, [link => $1] }
    for my $t (@tokens) {
      my ($kind, $body) = @$t;
      for my $word ($kind eq "link" ? ($body) : split /[\s=<>|;&]+/, $body) {
        $word =~ s/^["\x27(]+//; $word =~ s/["\x27),:.]+$//; $word =~ s/\\\././g;
        my $path;
        if ($kind eq "link") {
          next if $word =~ m{^[a-z]+:|^#};
          $word =~ s/#.*//;
          $path = $dir eq "" ? $word : "$dir/$word";
          1 while $path =~ s{(^|/)(?!\.\./)[^/]+/\.\./}{$1};
        } elsif ($word =~ m{^[A-Za-z0-9_.][A-Za-z0-9_.*+-]*(?:/[A-Za-z0-9_.*+-]*)+$}) {
          my ($first) = $word =~ m{^([^/]+)};
          if ($dir ne "" && $folder{"$dir/$first"}) { $path = "$dir/$word" }
          elsif ($folder{$first} || $file{$first}) { $path = $word }
          else { next }
        } elsif ($kind eq "span" && $word =~ m{^[A-Za-z0-9_*-][A-Za-z0-9_.*-]*$source}) {
          next if $built{$word};
          my $re = glob_re($word);
          next if grep { $_ =~ $re } keys %base;
          print "FAIL: $doc: `$word` is the name of no file of the repository\n";
          next;
        } else { next }
        next if $path =~ m{(?:^|/)(?:[A-Z][A-Z_]*|NN[^/]*)(?:/|$)} || $built{$path};
        next if exists_path($path);
        print "FAIL: $doc: names $path, which is no file or folder of the repository\n";
      }
    }
  }
' "$work/files" "$built" "${documents[@]}" >"$work/found" || fail "the documents could not be read"
cat "$work/found"
failures=$((failures + $(grep -c '^FAIL' "$work/found")))

expect_summary "every repository path named in ${documents[*]} exists"
