#!/usr/bin/env bash
# Checks that the manual page is dated by its last change: the date of its
# .TH line is a real date, and it is not older than the author date of the
# last commit that changed docs/jetzt.1.in. The history must be whole: in a
# shallow clone, or outside git (a source archive), the last change cannot
# be known and the check is skipped (status 77).
# Usage: manual_page_date_test.sh ROOT
set -u
. "$(dirname "${BASH_SOURCE[0]}")/../e2e/opening.sh"
need_command git git
root=${1-}
page=docs/jetzt.1.in
need_file "$root/$page" "the project's sources"
begin
cd "$root" || exit 1

if [ "$(git rev-parse --is-shallow-repository 2>/dev/null)" != false ]; then
  echo "$(basename "$0"): skipped: $root is no git checkout with its whole history"
  exit 77
fi
changed=$(git log -1 --format=%as -- "$page")
[ -n "$changed" ] || { echo "$(basename "$0"): skipped: no commit has $page yet"; exit 77; }

dated=$(sed -n 's/^\.TH [^ ]* [^ ]* \([0-9][0-9\\-]*\) .*/\1/p' "$page" | sed 's/\\-/-/g')
if ! [[ "$dated" =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}$ ]] || ! date -d "$dated" >/dev/null 2>&1; then
  fail "$page: the .TH line holds no date YYYY-MM-DD: ${dated:-nothing}"
elif [[ "$dated" < "$changed" ]]; then
  fail "$page is dated $dated, but was last changed on $changed: set the .TH line's date to $changed"
fi

expect_summary "$page dated $dated, last changed $changed"
