#!/usr/bin/env bash
# Checks the examples of the Windows text against the 64-bit program under
# Wine's cmd. An example is a block indented by two blanks whose first line
# is a prompt "C:\>COMMAND"; the lines after it are what the command
# prints. A block whose first line is "@echo off" is a batch file, saved
# under the last NAME.bat that the text names before it, so that an example
# can call it. Each command runs with cmd /c in a folder that holds
# jetzt.exe and the batch files, at the instant the text names (Thursday,
# 15 January 2026, 23:59:59) under Wine's de_DE locale. The output, in the
# ANSI code page 1252 as a pipe gets it, is compared as UTF-8 without CRs
# and trailing empty lines, with the build's version and addresses as the
# text shows them (documented_build.sh); standard error must stay empty.
# Usage: windows_examples_test.sh path/to/jetzt.exe path/to/LIESMICH.txt
set -euo pipefail
jetzt=$(readlink -f "$1")
text=$2
. "$(dirname "$0")/../wine/env.sh"
. "$(dirname "${BASH_SOURCE[0]}")/../e2e/opening.sh"
. "$(dirname "${BASH_SOURCE[0]}")/documented_build.sh"
wine_needs "$1"
need_command perl perl
need_program "$1"
need_build_texts "$1"
begin
wine_test_session
mkdir "$work/run" "$work/examples"
cp "$jetzt" "$work/run/jetzt.exe"

# Cuts the text into files: examples/N.bat NAME.bat for each batch file
# (its first line the name), examples/N.cmd for each prompt block.
sed -e '1s/^\xef\xbb\xbf//' -e 's/\r$//' "$text" | awk -v dir="$work/examples" '
  function close_block() { if (out != "") close(out); out = "" }
  /^  / {
    line = substr($0, 3)
    if (out == "") {
      if (line ~ /^C:\\>/)         { out = sprintf("%s/%02d.cmd", dir, ++n) }
      else if (line == "@echo off") { out = sprintf("%s/%02d.bat", dir, ++n); print batch > out }
      else next
    }
    print line > out
    next
  }
  /^$/ { if (out != "") print "" > out; next }
  {
    close_block()
    for (i = 1; i <= NF; i++) if ($i ~ /^[A-Za-z0-9_-]+\.bat$/) batch = $i
  }'

# Drops CRs and trailing empty lines.
normalize() { tr -d '\r' | sed -e ':a' -e '/^\n*$/{$d;N;ba' -e '}'; }

count=0
for batch in "$work"/examples/*.bat; do
  [ -e "$batch" ] || continue
  name=$(head -n 1 "$batch")
  [ -n "$name" ] || { echo "FAIL: a batch file in $text has no NAME.bat before it"; exit 1; }
  tail -n +2 "$batch" | normalize | sed 's/$/\r/' >"$work/run/$name"
done
for example in "$work"/examples/*.cmd; do
  [ -e "$example" ] || continue
  count=$((count + 1))
  prompt=$(head -n 1 "$example")
  tail -n +2 "$example" | normalize | as_documented >"$work/expected"
  set -f
  read -r -a command <<<"${prompt#'C:\>'}"
  set +f
  status=0
  (cd "$work/run" && LC_ALL=de_DE.UTF-8 timeout 60 "$JETZT_WINE_DIR/frozen.sh" 64 \
    '2026-01-15 23:59:59' cmd /c "${command[@]}") >"$work/out" 2>"$work/err" || status=$?
  iconv -f CP1252 -t UTF-8 "$work/out" | normalize | as_documented >"$work/actual"
  if [ "$status" -ne 0 ] || [ -s "$work/err" ]; then
    fail "$text: example \"$prompt\" ends with status $status; standard error:"
    cat "$work/err"
  elif ! cmp -s "$work/expected" "$work/actual"; then
    fail "$text: example \"$prompt\" differs from the program's output:"
    diff "$work/expected" "$work/actual" | head -20 || true
  fi
done
[ "$count" -gt 0 ] || fail "$text: no example found"
expect_summary "$text: $((count - failures)) of $count example(s) match the program's output under cmd"
