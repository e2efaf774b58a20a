#!/usr/bin/env bash
# Checks that the shell examples in the documentation show what the program
# prints. An example is a code block whose first line is a command "$ ..."
# that runs jetzt ("$ jetzt /?", "$ TZ=Europe/Vienna jetzt",
# "$ datum=$(jetzt | tr -d '\r' | sed ...)"): in a manual page a .EX/.EE
# block, in Markdown a block indented by four blanks (or more in a list).
# A block may hold several commands; each "$ " line is one, the other lines
# are what the commands print, in order. The commands run in one bash, in
# an empty folder of their own, without file name patterns (so /? stays as
# it is), with the program under test found as jetzt on the PATH, at the
# instant the documents name (Thursday, 15 January 2026, 23:59:59 in the
# time zone UTC) under a German locale (LANG). Line ends (CR) and trailing
# empty lines are not compared, nor the version and addresses of the build
# (documented_build.sh).
# Usage: examples_test.sh path/to/jetzt FILE...
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../e2e/opening.sh"
. "$(dirname "${BASH_SOURCE[0]}")/documented_build.sh"
need_fake_clock
need_command perl perl
need_locale de_DE.UTF-8
need_locale en_US.UTF-8
need_locale fi_FI.UTF-8
need_file /usr/share/zoneinfo/Europe/Vienna tzdata
need_program "$1"
need_build_texts "$1"
begin
jetzt=$(readlink -f "$1")
shift
mkdir "$work/bin"
ln -s "$jetzt" "$work/bin/jetzt"
# An absolute instant, so that a TZ of the example's own shows that zone's
# local time.
freeze '2026-01-15 23:59:59'

# The first line of an example: a command that names jetzt.
first_line='^\$ (.*[^A-Za-z0-9_./-])?jetzt([^A-Za-z0-9_.-]|$)'

# Writes the examples of one file as blocks separated by a line "\f".
extract() {  # extract FILE
  case "$1" in
    *.md)
      # The first line sets the block's indent: four blanks, or more in a
      # list item.
      awk -v first="$first_line" '
        !inside && /^    / { match($0, /^ */); line = substr($0, RLENGTH + 1)
                             if (line ~ first) { inside = 1; indent = RLENGTH; print line }
                             next }
        inside && substr($0, 1, indent) ~ /^ +$/ { print substr($0, indent + 1); next }
        /^$/    { if (inside) print ""; next }
                { if (inside) print "\f"; inside = 0 }
        END     { if (inside) print "\f" }' "$1"
      ;;
    *)
      # groff escapes back to the characters they stand for.
      awk -v first="$first_line" '
        /^\.EX/ { block = 1; n = 0; next }
        /^\.EE/ { if (block && lines[1] ~ first) { for (i = 1; i <= n; i++) print lines[i]; print "\f" }
                  block = 0; next }
        block   { lines[++n] = $0 }' "$1" |
        sed -e 's/\\(:a/ä/g; s/\\(:o/ö/g; s/\\(:u/ü/g; s/\\(:A/Ä/g; s/\\(:O/Ö/g; s/\\(:U/Ü/g' \
            -e 's/\\(ss/ß/g; s/\\(aq/'"'"'/g; s/\\-/-/g; s/\\&//g; s/\\e/\\/g'
      ;;
  esac
}

# Drops CRs and trailing empty lines.
normalize() { tr -d '\r' | sed -e ':a' -e '/^\n*$/{$d;N;ba' -e '}'; }

for file in "$@"; do
  extract "$file" >"$work/blocks"
  count=0
  failed=0
  while IFS= read -r -d $'\f' block; do
    block=${block#$'\n'}
    count=$((count + 1))
    commands=$(grep '^\$ ' <<<"$block" | cut -c 3-)
    { grep -v '^\$ ' <<<"$block" || true; } | normalize | as_documented >"$work/expected"
    status=0
    run=$(mktemp -d "$work/run.XXXX")
    (cd "$run" && TZ=UTC LC_ALL= LC_TIME= LC_CTYPE= LANG=de_DE.UTF-8 PATH="$work/bin:$PATH" \
      "${frozen[@]}" bash -f -c "$commands") >"$work/output" 2>&1 || status=$?
    normalize <"$work/output" | as_documented >"$work/actual"
    if [ "$status" -ne 0 ]; then
      fail "$file: example \"$(head -n 1 <<<"$block")\" ends with status $status:"
      cat "$work/output"
      failed=$((failed + 1))
    elif ! cmp -s "$work/expected" "$work/actual"; then
      fail "$file: example \"$(head -n 1 <<<"$block")\" differs from the program's output:"
      diff "$work/expected" "$work/actual" | head -20 || true
      failed=$((failed + 1))
    fi
  done <"$work/blocks"
  if [ "$count" -eq 0 ]; then
    fail "$file: no example found"
  else
    echo "$file: $((count - failed)) of $count example(s) match the program's output"
  fi
done
expect_summary "the examples match the program's output"
