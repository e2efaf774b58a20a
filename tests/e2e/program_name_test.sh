#!/usr/bin/env bash
# End-to-end tests of the program's own name in the header and the help: the
# name it was started by, less its folders, as on Windows. A symbolic link
# keeps its own name, however it is found; the dynamic loader and a
# descriptor are no names of the program. A control character in the name
# is shown as "?", so that a name cannot steer the terminal.
# Usage: program_name_test.sh path/to/jetzt path/to/start_program (a build
# whose C library is shared, so that the dynamic loader can start it, and
# the helper that starts it from descriptors)
set -u
. "$(dirname "${BASH_SOURCE[0]}")/opening.sh"
need_command readelf binutils
need_command timeout coreutils
need_locale de_DE.ISO-8859-1
need_program "$1"
need_program "$2"
begin
jetzt=$(readlink -f "$1")
start_program=$(readlink -f "$2")
real_work=$(readlink -f "$work")  # the folders as the system reports them
export TZ=UTC LC_ALL=C

run_of() {  # run_of NAME: the header and help of a run called NAME (printf format)
  printf '%s%s' "$(header_of "$1")" "$(help_of "$1")"
}

# run COMMAND...: the program's help through COMMAND, in $work, its output in
# $work/out and $work/err, its status in $rc. The time limit ends all that
# the command started (timeout signals its whole process group).
run() {
  (cd "$work" && timeout -k 5 60 "$@" /?) >"$work/out" 2>"$work/err"
  rc=$?
}

expect_run() {  # expect_run WHAT NAME: the last run printed the help of NAME
  expect_rc "$1" 0
  expect_bytes "$1" "$work/out" "$(run_of "$2")"
  expect_no_stderr "$1"
}

mkdir "$work/bin"
ln -s "$jetzt" "$work/bin/heute"
cp "$jetzt" "$work/bin/morgen"
loader=$(readelf -l "$jetzt" | sed -n 's/.*Requesting program interpreter: \(.*\)]$/\1/p')
[ -n "$loader" ] || fail "no program interpreter in $jetzt"

# How the program is started (a shell command, run in $work), and the name
# it must show.
while IFS='#' read -r how name; do
  run env PATH="$work/bin:$PATH" bash -c "$how \"\$@\"" bash
  expect_run "$how" "$name"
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
exec 3<bin/morgen; exec -a anders/ /dev/fd/3#morgen
"$start_program" fexecve bin/heute ""#jetzt
"$start_program" fexecve bin/morgen anders#anders
"$start_program" execveat bin heute anders#heute
"$start_program" execveat "$work" bin/heute anders#heute
EOF2

# The program's file found through /proc/self/exe, which marks a file
# removed while the program runs with " (deleted)": the mark goes, the same
# text in a file's real name stays.
cp "$jetzt" "$work/bin/jetzt (deleted)"
run bash -c 'exec 3<"bin/jetzt (deleted)"; exec /dev/fd/3 "$@"' bash
expect_run "a file named so" "jetzt (deleted)"
for name in weg "weg (deleted)"; do
  cp "$jetzt" "$work/bin/$name"
  run bash -c 'exec 3<"bin/$1" && rm "bin/$1" && shift && exec /dev/fd/3 "$@"' bash "$name"
  expect_run "$name, removed before it runs" "$name"
done

# place LENGTH NAME: a copy of the program called NAME whose path, as the
# system reports it, is LENGTH bytes long, in folders of its own; the
# folders from $work down in "${folders[@]}". Each is entered alone: a path
# of 4096 bytes or more is too long for one system call.
place() {
  local top="long$1" rest part
  rest=$(($1 - ${#real_work} - 1 - ${#top} - 1 - ${#2}))  # bytes left for "/FOLDER"s
  folders=("$top")
  while [ "$rest" -gt 256 ]; do
    part=200
    [ $((rest - part - 1)) != 1 ] || part=199
    folders+=("$(printf "%${part}s" '' | tr ' ' l)")
    rest=$((rest - part - 1))
  done
  if [ "$rest" = 1 ] || [ "$rest" -lt 0 ]; then
    fail "no path of $1 bytes for $2"
    return 1
  fi
  [ "$rest" = 0 ] || folders+=("$(printf "%$((rest - 1))s" '' | tr ' ' l)")
  local path
  path=$real_work$(printf '/%s' "${folders[@]}")/$2
  [ "${#path}" = "$1" ] || { fail "a path of ${#path} bytes, not $1, for $2"; return 1; }
  (cd "$work" && for folder in "${folders[@]}"; do mkdir "$folder" && cd "$folder" || exit; done &&
    cp "$jetzt" "$2") || { fail "no copy at a path of $1 bytes"; return 1; }
}

# Started through a descriptor with an empty argv[0], the program reads its
# path from /proc/self/exe, through a buffer that starts at 256 bytes and
# grows; a path of 4096 bytes or more the system does not report, and the
# program's built-in name stands in.
while read -r length name; do
  place "$length" morgen || continue
  run bash -c 'for folder in "${@:2:$1}"; do cd "$folder" || exit; done; shift $(($1 + 1)); exec "$@"' \
    bash "${#folders[@]}" "${folders[@]}" "$start_program" fexecve morgen ""
  # AddressSanitizer's runtime reads /proc/self/exe too and warns where it
  # cannot; that line is the sanitizer's, not the program's.
  sed -i '/^==[0-9]*==WARNING: reading executable name failed/d' "$work/err"
  expect_run "a path of $length bytes" "$name"
done <<EOF
255 morgen
256 morgen
257 morgen
4095 morgen
4096 jetzt
EOF

# Control characters in the name (escape sequences, a line break) reach
# the terminal as "?": C0 and DEL, and C1 as characters (U+0080 to U+009F),
# which a UTF-8 terminal reads as UTF-8 and an 8-bit one as the raw byte.
# A byte that the character set decodes to a letter stays.
# The name's bytes | shown in UTF-8 | shown in Latin-1 (printf formats)
while IFS='|' read -r name utf8 latin1; do
  # shellcheck disable=SC2059 # the table's names are printf formats
  printf -v file "$name"
  ln -s "$jetzt" "$work/bin/$file"
  for shown in "C $utf8" "de_DE.ISO-8859-1 $latin1"; do
    run env LC_ALL="${shown%% *}" "bin/$file"
    expect_run "$name in ${shown%% *}" "${shown#* }"
  done
done <<'EOF'
\033]0;TITEL\007|?]0;TITEL?|?]0;TITEL?
\033[31mrot|?[31mrot|?[31mrot
zwei\nZeilen|zwei?Zeilen|zwei?Zeilen
\001 \037~\177|? ?~?|? ?~?
\302\200\302\237\302\240|??\302\240|\302?\302?\302\240
\23331m|\357\277\27531m|?31m
\304\200|\304\200|\304?
\303\244|\303\244|\303\244
\344|\357\277\275|\344
EOF

# The last-resort report names the program too: there as well the escape
# sequence of such a name reaches the terminal as "?".
(cd "$work" && timeout -k 5 60 "bin/$(printf '\033]0;TITEL\007')" 1</dev/null) 2>"$work/err"
rc=$?
expect_rc "report of a name with an escape sequence" 1
LC_ALL=C grep -qaP '^Exception EInOutError in Modul \?\]0;TITEL\? bei [0-9A-F]{8}\.\r$' "$work/err" ||
  fail "report of a name with an escape sequence: $(od -c "$work/err" | head -5)"

expect_summary
