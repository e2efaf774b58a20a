#!/usr/bin/env bash
# Checks that every line of each text ends in CR LF, the last one too, and
# that no CR stands alone: the line ends of the texts for Windows.
# Usage: crlf_lines_test.sh FILE...
set -u
. "$(dirname "${BASH_SOURCE[0]}")/../e2e/opening.sh"
for file; do need_file "$file" "the project's sources"; done
begin
for file; do
  lines=$(wc -l <"$file")
  crlf=$(grep -c $'\r$' "$file")
  cr=$(tr -cd '\r' <"$file" | wc -c)
  last=$(tail -c 1 "$file" | od -An -tx1 | tr -d ' ')
  [ "$lines" -gt 0 ] && [ "$crlf" = "$lines" ] && [ "$cr" = "$lines" ] && [ "$last" = 0a ] ||
    fail "$file: not every line ends in CR LF ($lines lines, $crlf end in CR LF, $cr CRs, last byte $last)"
done
expect_summary "CR LF on every line: $*"
