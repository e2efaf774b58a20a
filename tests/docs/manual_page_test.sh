#!/usr/bin/env bash
# Checks the built manual page: groff renders it without a warning, whatis
# and apropos understand its BEZEICHNUNG (name) line, and at MANWIDTH=80 no
# line is wider than 80 columns. Example blocks are not filled, so a line
# wider than the terminal would wrap there; only the example header's
# contact line may be wider, as wide as the build's addresses make it.
# Usage: manual_page_test.sh BUILD_DIR/jetzt (the page is BUILD_DIR/docs/jetzt.1)
set -u
page=$(dirname "$1")/docs/jetzt.1
. "$(dirname "${BASH_SOURCE[0]}")/../e2e/opening.sh"
need_command groff groff-base
need_command lexgrog man-db
need_command man man-db
need_file "$page" "a configured build"
need_build_texts "$1"
begin

groff -man -ww -Tutf8 -z "$page" >"$work/groff" 2>&1
[ ! -s "$work/groff" ] || { fail "groff -man -ww warns:"; cat "$work/groff"; }

name_line=$(lexgrog "$page" 2>&1) || true
[[ "$name_line" == *'"jetzt - aktuelles Datum und Uhrzeit auf Deutsch anzeigen"' ]] ||
  fail "BEZEICHNUNG section not understood: $name_line"

LC_ALL=C.UTF-8 MANWIDTH=80 man -l -P cat "$page" >"$work/page" 2>&1
# shellcheck disable=SC2154  # from the build's texts
width=$(grep -vF "E-Mail: $jetzt_contact_email, Internet: $jetzt_website" "$work/page" |
  LC_ALL=C.UTF-8 wc -L)
[ "$width" -le 80 ] || fail "manual page: $width columns wide at MANWIDTH=80"

expect_summary "$page: renders cleanly, $width columns at most"
