#!/usr/bin/env bash
# End-to-end tests of the program's own name in the header and the help: the
# name it was started by, less its folders, as on Windows. A symbolic link
# keeps its own name, however it is found; the dynamic loader and a
# descriptor are no names of the program.
# Usage: program_name_test.sh path/to/jetzt (a build whose C library is
# shared, so that the dynamic loader can start it)
set -u
. "$(dirname "${BASH_SOURCE[0]}")/opening.sh"
need_command readelf binutils
need_program "$1"
begin
jetzt=$(readlink -f "$1")
export TZ=UTC LC_ALL=C

help_of() {  # help_of NAME: the header and help of a run called NAME
  printf '%s%s' "$(header_of "$1")" "Dieses Programm zeigt das aktuelle Datum und die aktuelle Uhrzeit an.\r\n\r\nSyntax: $1 [/?|/H]\r\n\r\n/? oder /H  =  Zeigt diese Hilfe.\r\n\r\nBeispiel: $1\r\n\r\n"
}

mkdir "$work/bin"
ln -s "$jetzt" "$work/bin/heute"
cp "$jetzt" "$work/bin/morgen"
loader=$(readelf -l "$jetzt" | sed -n 's/.*Requesting program interpreter: \(.*\)]$/\1/p')
[ -n "$loader" ] || fail "no program interpreter in $jetzt"

# How the program is started, and the name it must show.
while IFS='#' read -r how name; do
  (cd "$work" && PATH="$work/bin:$PATH" && eval "$how /?") >"$work/out" 2>"$work/err"
  rc=$?
  expect_rc "$how" 0
  expect_bytes "$how" "$work/out" "$(help_of "$name")"
  expect_no_stderr "$how"
done <<EOF2
"$work/bin/heute"#heute
heute#heute
bin/heute#heute
./bin/../bin/heute#heute
"$loader" "$work/bin/heute"#heute
"$loader" bin/morgen#morgen
bin/morgen#morgen
exec -a anders bin/morgen#morgen
exec 3<bin/morgen; exec /dev/fd/3#morgen
exec 3<bin/morgen; exec -a anders /dev/fd/3#anders
exec 3<bin/heute; exec /proc/self/fd/3#jetzt
EOF2

expect_summary
