#!/usr/bin/env bash
# Lint of the project's own C++ sources: no difference from .clang-format,
# no clang-tidy finding (.clang-tidy) and no cppcheck finding, with the
# compile commands of a configured build (the default preset writes them).
# Generated files (first line says "do not edit") and everything under
# build/ are left out. Any finding fails the test.
#
# Usage: lint_test.sh [BUILD_DIR]          check (build/default by default)
#        lint_test.sh --list [BUILD_DIR]   print the current findings, one a line
set -euo pipefail
export LC_ALL=C  # one collation for sort and comm
mode=check
if [ "${1-}" = --list ]; then mode=--list; shift; fi
build=$(readlink -f "${1:-build/default}")
cd "$(dirname "$0")/../.."
root=$PWD
[ -f "$build/compile_commands.json" ] ||
  { echo "FAIL: no $build/compile_commands.json: configure the build (cmake --preset default)"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The project's C++ files, tracked or new, less the generated ones; outside
# a git checkout, every such file outside build/.
{ git ls-files --cached --others --exclude-standard -- '*.cc' '*.h' '*.inc' 2>/dev/null ||
  find . -path ./build -prune -o -path ./.git -prune -o -type f \
    \( -name '*.cc' -o -name '*.h' -o -name '*.inc' \) -printf '%P\n'; } | sort -u |
  while read -r file; do
    head -n 1 "$file" | grep -q 'do not edit' || echo "$file"
  done >"$work/sources"
mapfile -t sources <"$work/sources"

# Each finding is one line "TOOL FILE [CHECK] MESSAGE", without line
# numbers, so that the list survives edits elsewhere in a file.
findings=$work/findings
: >"$findings"

# Shows, for each file the findings name for clang-format, how it differs.
show_format_differences() {
  sed -n 's/^clang-format //p' "$findings" | while read -r file; do
    clang-format "$file" | diff -u "$file" - | head -40 || true
  done
}

# One clang-format run for all files: it names each file that differs.
format_status=0
clang-format --dry-run -Werror "${sources[@]}" >"$work/format" 2>&1 || format_status=$?
sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/clang-format \1/p' \
  "$work/format" | sort -u >>"$findings"
if [ "$format_status" != 0 ] && [ ! -s "$findings" ]; then
  echo "FAIL: clang-format failed:"
  cat "$work/format"
  exit 1
fi
# A formatting slip fails at once, before the slower checks.
if [ "$mode" = check ] && [ -s "$findings" ]; then
  echo "FAIL: not formatted as .clang-format says (clang-format -i FILE):"
  show_format_differences
  exit 1
fi

# clang-tidy: the translation units of the default build that are project
# files; the headers come in through HeaderFilterRegex.
sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$build/compile_commands.json" |
  sed "s|^$root/||" | sort -u |
  comm -12 - "$work/sources" >"$work/units"
xargs -a "$work/units" -P "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" -n 4 clang-tidy -p "$build" --quiet >"$work/tidy" 2>"$work/tidy.err" || true
# A header seen from several units reports the same place more than once.
sed -n -E 's/^(\/[^:]+):([0-9]+):([0-9]+): (warning|error): (.*) \[([^]]+)\]$/\1|\2|\3|\6|\5/p' "$work/tidy" |
  sort -u | sed "s|^$root/||" |
  awk -F'|' -v OFS='|' 'NR == FNR { ours[$0] = 1; next } ($1 in ours) {
    msg = $5; for (i = 6; i <= NF; i++) msg = msg "|" $i
    print "clang-tidy " $1 " [" $4 "] " msg }' "$work/sources" - >>"$findings"

# cppcheck. useStlAlgorithm is left out: a plain loop over a small table
# reads better here than an algorithm call.
cppcheck --project="$build/compile_commands.json" --std=c++17 --library=googletest \
  --enable=warning,style,performance,portability --inline-suppr \
  --suppress=missingIncludeSystem --suppress=useStlAlgorithm --quiet -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" \
  --template='{file}|{line}|{id}|{message}' 2>"$work/cppcheck" >/dev/null || true
sort -u "$work/cppcheck" | sed "s|^$root/||" |
  awk -F'|' 'NR == FNR { ours[$0] = 1; next } ($1 in ours) {
    msg = $4; for (i = 5; i <= NF; i++) msg = msg "|" $i
    print "cppcheck " $1 " [" $3 "] " msg }' "$work/sources" - >>"$findings"

sort -o "$findings" "$findings"
if [ "$mode" = --list ]; then
  cat "$findings"
  exit 0
fi

status=0
if [ -s "$findings" ]; then
  echo "FAIL: lint findings:"
  sed 's/^/  /' "$findings"
  # Where they are: the formatting difference, clang-tidy's and cppcheck's
  # places.
  show_format_differences
  sed -n 's/^clang-tidy \([^ ]*\) \[\([^]]*\)\].*/\1 \2/p' "$findings" | sort -u |
    while read -r file check; do
      grep -E -A 3 -m 1 "^$root/$file:[0-9]+:[0-9]+: .*\[$check\]$" "$work/tidy" |
        sed "s|^$root/||" || true
    done
  sed -n 's/^cppcheck \([^ ]*\) \[\([^]]*\)\].*/\1|\2/p' "$findings" | sort -u |
    while IFS='|' read -r file id; do
      grep -F "$file|" "$work/cppcheck" | grep -F "|$id|" | sed "s|^$root/||" || true
    done
  status=1
fi
[ "$status" = 0 ] && echo "lint clean"
exit "$status"
