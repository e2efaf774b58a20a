#!/usr/bin/env bash
# Documents and packages of the build a user makes (preset release, no
# tests): the manual page renders without a warning and within 80 columns,
# and the shell examples of the manual page, README.md and LIESMICH.md are
# the program's real output; cmake --install and cpack give the expected
# files; the package passes tests/e2e/deb_check.sh (contents, fields,
# lintian); and, as root, the Debian package installs a working jetzt whose
# manual page man shows, and is removed again.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build/release
page=$build/docs/jetzt.1
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
same_lines() {  # same_lines WHAT EXPECTED_FILE ACTUAL_FILE
  diff -u "$2" "$3" >"$work/diff" || { fail "$1:"; cat "$work/diff"; }
}

# --- Manual page and documents ----------------------------------------------
groff -man -ww -Tutf8 -z "$page" >"$work/groff" 2>&1
[ ! -s "$work/groff" ] || { fail "groff -man -ww warns:"; cat "$work/groff"; }
# The BEZEICHNUNG (name) line is what whatis and apropos show.
name_line=$(lexgrog "$page" 2>&1) || true
[[ "$name_line" == *'"jetzt - aktuelles Datum und Uhrzeit auf Deutsch anzeigen"' ]] ||
  fail "BEZEICHNUNG section not understood: $name_line"
# Example blocks are not filled: a line wider than the terminal wraps there.
# Only the example header's contact line may be wider, as wide as the
# addresses the build was configured with make it.
. "$build/generated/program_texts.sh"
LC_ALL=C.UTF-8 MANWIDTH=80 man -l -P cat "$page" >"$work/page" 2>&1
width=$(grep -vF "E-Mail: $jetzt_contact_email, Internet: $jetzt_website" "$work/page" |
  LC_ALL=C.UTF-8 wc -L)
[ "$width" -le 80 ] || fail "manual page: $width columns wide at MANWIDTH=80"
tests/docs/check_examples.sh "$build/jetzt" "$page" README.md LIESMICH.md || fail "documents' examples"

# The Windows text keeps CR LF on every line.
text=packaging/windows/LIESMICH.txt
lines=$(wc -l <"$text")
crlf=$(grep -c $'\r$' "$text")
last=$(tail -c 1 "$text" | od -An -tx1 | tr -d ' ')
[ "$lines" -gt 0 ] && [ "$crlf" = "$lines" ] && [ "$last" = 0a ] ||
  fail "$text: not every line ends in CR LF"

# --- cmake --install --------------------------------------------------------
cmake --install "$build" --prefix "$work/install" >/dev/null
(cd "$work/install" && find . -type f -o -type l | sort) >"$work/installed"
printf '%s\n' ./bin/jetzt ./share/doc/jetzt/LICENSE ./share/doc/jetzt/LIESMICH.md \
  ./share/doc/jetzt/README.md \
  ./share/man/man1/jetzt.1 >"$work/expected"
same_lines "cmake --install" "$work/expected" "$work/installed"

# --- Debian package ---------------------------------------------------------
rm -f "$build"/jetzt_*.deb
cpack --preset release >/dev/null
debs=("$build"/jetzt_*.deb)
[ "${#debs[@]}" = 1 ] && [ -f "${debs[0]}" ] || { fail "cpack made: ${debs[*]}"; exit 1; }
deb=${debs[0]}
echo "package: $deb"

tests/e2e/deb_check.sh "$deb" "$build" amd64 || fail "Debian package"

# --- dpkg -i, run, man, dpkg -r ---------------------------------------------
if [ "$(id -u)" != 0 ]; then
  echo "SKIPPED: installing the package needs root"
else
  trap 'dpkg -r jetzt >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
  dpkg -i "$deb" >/dev/null
  [ "$(command -v jetzt)" = /usr/bin/jetzt ] || fail "jetzt on the PATH: $(command -v jetzt)"
  rc=0
  TZ=UTC LC_ALL=C faketime -f '2026-01-15 23:59:59' jetzt >"$work/out" || rc=$?
  [ "$rc" = 0 ] || fail "installed jetzt: exit status $rc"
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
  dpkg -r jetzt >/dev/null
  [ ! -e /usr/bin/jetzt ] && [ ! -e /usr/share/man/man1/jetzt.1.gz ] &&
    [ ! -e /usr/share/doc/jetzt ] || fail "dpkg -r left files behind"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "documents and package checked"
