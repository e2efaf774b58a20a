#!/usr/bin/env bash
# Checks that the examples in the documentation show what the program
# prints. An example is a code block whose first line is "$ jetzt ...": in a
# manual page a .EX/.EE block, in Markdown a block indented by four blanks.
# Each runs at the instant the documents name (Thursday, 15 January 2026,
# 23:59:59) under a German locale; line ends (CR) and trailing empty lines
# are not compared.
# Usage: check_examples.sh path/to/jetzt FILE...
set -u
set -f  # arguments like /? are no file patterns here
jetzt=$(readlink -f "$1")
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# Writes the examples of one file as blocks separated by a line "\f".
extract() {  # extract FILE
  case "$1" in
    *.md)
      awk '
        /^    / { line = substr($0, 5); if (!inside && line ~ /^\$ jetzt/) inside = 1
                  if (inside) print line; next }
        /^$/    { if (inside) print ""; next }
                { if (inside) print "\f"; inside = 0 }
        END     { if (inside) print "\f" }' "$1"
      ;;
    *)
      # groff escapes back to the characters they stand for.
      awk '
        /^\.EX/ { block = 1; n = 0; next }
        /^\.EE/ { if (block && lines[1] ~ /^\$ jetzt/) { for (i = 1; i <= n; i++) print lines[i]; print "\f" }
                  block = 0; next }
        block   { lines[++n] = $0 }' "$1" |
        sed -e 's/\\(:a/ä/g; s/\\(:o/ö/g; s/\\(:u/ü/g; s/\\(:A/Ä/g; s/\\(:O/Ö/g; s/\\(:U/Ü/g' \
            -e 's/\\(ss/ß/g; s/\\-/-/g; s/\\&//g; s/\\e/\\/g'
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
    command=$(head -n 1 <<<"$block")
    [[ "$command" == '$ jetzt'* ]] || continue
    count=$((count + 1))
    tail -n +2 <<<"$block" | normalize >"$work/expected"
    read -r -a args <<<"${command#\$ jetzt}"
    TZ=UTC LC_ALL=de_DE.UTF-8 faketime -f '2026-01-15 23:59:59' "$jetzt" "${args[@]}" |
      normalize >"$work/actual"
    if ! cmp -s "$work/expected" "$work/actual"; then
      echo "FAIL: $file: example \"$command\" differs from the program's output:"
      diff "$work/expected" "$work/actual" | head -20
      failed=$((failed + 1))
    fi
  done <"$work/blocks"
  failures=$((failures + failed))
  if [ "$count" -eq 0 ]; then
    echo "FAIL: $file: no example found"
    failures=$((failures + 1))
  else
    echo "$file: $((count - failed)) of $count example(s) match the program's output"
  fi
done
exit $((failures > 0))
