#!/usr/bin/env bash
# Checks that two builds of jetzt (the default one and the static one) print
# the same bytes, exit status and standard error under each locale, and
# that the static one shows the built-in names where only the C library's
# converters would decode the locale's. No preloaded clock reaches the
# static build, so both run on the real clock, one right after the other;
# a run that straddles a second is tried again.
# Usage: compare_builds_test.sh path/to/jetzt path/to/other/jetzt
set -u
set -f
. "$(dirname "${BASH_SOURCE[0]}")/opening.sh"
locales="C C.UTF-8 de_AT.UTF-8 de_DE.UTF-8 de_DE.ISO-8859-1 en_US.UTF-8 fi_FI.UTF-8"
for locale in $locales ru_RU.KOI8-R; do need_locale "$locale"; done
need_program "$1"
need_program "$2"
begin
a=$(readlink -f "$1")
b=$(readlink -f "$2")
[ "$(basename "$a")" = "$(basename "$b")" ] || { echo "both builds need the same file name"; exit 2; }

run_pair() {  # run_pair LOCALE ARGS... ; true when both agree
  TZ=UTC LC_ALL=$1 "$a" "${@:2}" >"$work/a.out" 2>"$work/a.err"; echo $? >>"$work/a.out"
  TZ=UTC LC_ALL=$1 "$b" "${@:2}" >"$work/b.out" 2>"$work/b.err"; echo $? >>"$work/b.out"
  cmp -s "$work/a.out" "$work/b.out" && cmp -s "$work/a.err" "$work/b.err"
}

for locale in $locales; do
  for args in "" "/?" "/x" "/ä"; do
    ok=0
    for attempt in 1 2 3; do
      if run_pair "$locale" $args; then ok=1; break; fi
    done
    if [ "$ok" = 0 ]; then
      fail "$locale '$args' differs:"
      diff <(od -c "$work/a.out") <(od -c "$work/b.out") | head -10
    fi
  done
done

# Where the builds differ by design: names in a character set that only the
# C library's converters decode. The static build, which loads none, shows
# the built-in German names, as under C.
ok=0
for attempt in 1 2 3; do
  TZ=UTC LC_CTYPE=C.UTF-8 LC_TIME=ru_RU.KOI8-R "$b" >"$work/b.out" 2>&1
  TZ=UTC LC_ALL=C "$b" >"$work/c.out" 2>&1
  if cmp -s "$work/b.out" "$work/c.out"; then ok=1; break; fi
done
if [ "$ok" = 0 ]; then
  fail "LC_TIME=ru_RU.KOI8-R, $b: not the built-in names:"
  diff <(od -c "$work/c.out") <(od -c "$work/b.out") | head -10
fi
expect_summary "both builds print the same bytes"
