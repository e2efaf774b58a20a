#!/usr/bin/env bash
# Writes the source archive of the commit checked out here,
# DIR/jetzt-VERSION.tar.gz: every file git tracks (git archive), under one
# top folder jetzt-VERSION/. The same commit gives the same bytes: members
# sorted by name, each dated SOURCE_DATE_EPOCH, owned by root (0:0) with
# modes 644 or 755, in GNU tar format, compressed by gzip without a name or
# time. Uncommitted changes are not in it.
# Usage: source_archive.sh DIR VERSION
set -euo pipefail

die() { echo "source_archive.sh: $*" >&2; exit 2; }
[ $# = 2 ] || die "usage: source_archive.sh DIR VERSION"
out=$1 version=$2
[[ "$version" =~ ^[0-9A-Za-z.+~-]+$ ]] || die "VERSION='$version': a version such as 1.01 is needed"
[ -d "$out" ] || die "$out: no such folder"
epoch=${SOURCE_DATE_EPOCH-}
[[ "$epoch" =~ ^[0-9]+$ ]] || die "SOURCE_DATE_EPOCH='$epoch': the files' time, a number, is needed"
source=$(cd "$(dirname "$0")/.." && pwd)
git -C "$source" rev-parse --verify -q HEAD >/dev/null || die "$source: not a git checkout with a commit"

[ -z "$(git -C "$source" status --porcelain --untracked-files=no)" ] ||
  echo "source_archive.sh: $source has uncommitted changes; the archive holds the commit without them" >&2
top=jetzt-$version
name=$top.tar.gz
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# git archive gives the tracked files of the commit; tar then writes them
# anew, since git archive dates them by the commit and not by
# SOURCE_DATE_EPOCH.
git -C "$source" archive --format=tar --prefix="$top/" HEAD | tar -x -C "$scratch" --no-same-owner
tar -c -C "$scratch" --sort=name --format=gnu --mtime="@$epoch" --owner=root:0 --group=root:0 \
  --mode='u=rwX,go=rX' "$top" | gzip -9n >"$out/$name.new"
mv -f "$out/$name.new" "$out/$name"
