#!/usr/bin/env bash
# Installs the Debian package of a build with dpkg -i (as root): jetzt is
# on the PATH and works, man shows its page with every section; dpkg -r
# then leaves nothing behind. Without root the test is skipped (status 77).
# Usage: deb_install_test.sh BUILD_DIR (after cpack made the one
# BUILD_DIR/jetzt_*.deb)
set -u
build=$1
if [ "$(id -u)" != 0 ]; then
  echo "SKIPPED: installing the package needs root"
  exit 77
fi
. "$(dirname "${BASH_SOURCE[0]}")/../e2e/opening.sh"
need_command dpkg dpkg
need_command man man-db
need_fake_clock
need_made "cpack in $build (tools/test.sh package)" "$build"/jetzt_*.deb
begin
deb=$(echo "$build"/jetzt_*.deb)
dpkg -s jetzt >/dev/null 2>&1 && { echo "FAIL: a package jetzt is installed already"; exit 1; }
remove() { dpkg -r jetzt >/dev/null 2>&1 || true; }
at_exit remove

dpkg -i "$deb" >"$work/dpkg" 2>&1 || { fail "dpkg -i $deb:"; cat "$work/dpkg"; }
[ "$(command -v jetzt)" = /usr/bin/jetzt ] || fail "jetzt on the PATH: $(command -v jetzt)"
freeze '2026-01-15 23:59:59'
TZ=UTC LC_ALL=C "${frozen[@]}" jetzt >"$work/out"
rc=$?
expect_rc "installed jetzt" 0
grep -q $'^Datum:   Do., 15. J\xc3\xa4nner 2026\r$' "$work/out" ||
  fail "installed jetzt printed: $(cat -A "$work/out")"
[ "$(man -w jetzt)" = /usr/share/man/man1/jetzt.1.gz ] || fail "man -w jetzt: $(man -w jetzt)"
LC_ALL=C.UTF-8 MANWIDTH=80 man -P cat jetzt >"$work/man" 2>"$work/manerr" || fail "man jetzt failed"
[ ! -s "$work/manerr" ] || fail "man jetzt complains: $(cat "$work/manerr")"
for heading in BEZEICHNUNG ÜBERSICHT BESCHREIBUNG OPTIONEN AUSGABE EXIT-STATUS UMGEBUNG DATEIEN \
  DIAGNOSE BEISPIELE ANMERKUNGEN AUTOREN COPYRIGHT 'SIEHE AUCH'; do
  grep -qx "$heading" "$work/man" || fail "man jetzt: no section $heading"
done
grep -q 'jetzt - aktuelles Datum und Uhrzeit' "$work/man" || fail "man jetzt: no BEZEICHNUNG line"

dpkg -r jetzt >/dev/null 2>&1 || fail "dpkg -r jetzt"
[ ! -e /usr/bin/jetzt ] && [ ! -e /usr/share/man/man1/jetzt.1.gz ] &&
  [ ! -e /usr/share/doc/jetzt ] || fail "dpkg -r left files behind"

expect_summary "$deb installs, works and goes again"
