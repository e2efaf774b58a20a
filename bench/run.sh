#!/usr/bin/env bash
# Measures the start-up cost of jetzt against its comparisons, in one run:
#   limit    static C program, one write of the same bytes (bench/limit.c)
#   floor    static C program that loads the LC_TIME locale, reads the clock
#            and writes the same lines once (bench/floor.c)
#   static   jetzt, fully static (preset static)
#   default  jetzt, C library shared (preset default)
#   date     GNU date printing the two date and time lines
# For each: instructions (valgrind callgrind) under env -i with only LC_ALL
# and TZ, and wall time and peak memory from paired runs (bench/paired_runs.c:
# the commands alternate, ratios are taken within each round), with the
# goals' ratios taken round by round: default / date (goal below 1.00) and
# static / floor (goal at most 1.04). Then the parameter classifier's
# benchmark, 1 KB to 1 MB of command line.
#
# Usage: bench/run.sh [--rounds N] [--no-classifier]   (best as root: the
#        timed runs then get a higher priority than niced background work)
#        bench/run.sh --check   build, and check that the comparison programs
#                               print what jetzt prints (no measurement)
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=500
# Other work on the machine runs niced; the timed runs go before it where
# the user may raise the priority (root).
niceness=0
[ "$(id -u)" = 0 ] && niceness=-5
classifier=1
check_only=0
while [ $# -gt 0 ]; do
  case $1 in
    --rounds) rounds=$2; shift ;;
    --no-classifier) classifier=0 ;;
    --check) check_only=1 ;;
    *) echo "unknown option $1"; exit 2 ;;
  esac
  shift
done

for preset in default static bench; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$(nproc)" >/dev/null
done

date_format=$'+Datum:   %a., %-d. %B %Y\r%nUhrzeit: %H:%M:%S\r'
work=$(mktemp -d)
# The file that takes the output of the timed runs lives in memory where it
# can, so that the disk does not time itself into the figures.
shm=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
trap 'rm -rf "$work" "$shm"' EXIT

# Every program runs from a copy installed side by side, GNU date included:
# a file fresh from the linker is cached in other pages than one written
# by an installation, and starts up to 7 % slower (docs/performance.md,
# "How to measure").
# jetzt shows the name it was started by: each build keeps its own.
mkdir -p "$work/static" "$work/default" "$work/others"
install -m 755 build/static/jetzt "$work/static/jetzt"
install -m 755 build/default/jetzt "$work/default/jetzt"
install -m 755 build/bench/bench/bench_limit build/bench/bench/bench_floor /usr/bin/date "$work/others"
static=$work/static/jetzt
default=$work/default/jetzt
limit=$work/others/bench_limit
floor=$work/others/bench_floor
date=$work/others/date

# --- The comparisons print what jetzt prints --------------------------------
# The limit's bytes are those of a run at its fixed instant (the default
# build, under the tests' frozen clock); the floor runs on the real clock beside the static
# build, a second try covering a change of the second in between.
failures=0
clock=${JETZT_FAKE_CLOCK:-build/bench/bench/libjetzt_fake_clock.so}
env -i TZ=UTC LC_ALL=de_DE.UTF-8 LD_PRELOAD="$(readlink -f "$clock")" \
  JETZT_FAKE_TIME="$(date -u -d '2026-01-15 23:59:59' +%s)" "$default" >"$work/jetzt"
"$limit" >"$work/limit"
cmp -s "$work/jetzt" "$work/limit" || { echo "FAIL: the limit prints other bytes"; failures=$((failures + 1)); }
for locale in de_DE.UTF-8 C; do
  same=0
  for attempt in 1 2 3; do
    env -i TZ=UTC LC_ALL=$locale "$static" >"$work/jetzt"
    env -i TZ=UTC LC_ALL=$locale "$floor" >"$work/floor"
    if cmp -s "$work/jetzt" "$work/floor"; then same=1; break; fi
  done
  [ "$same" = 1 ] || { echo "FAIL: the floor prints other bytes under $locale"; failures=$((failures + 1)); }
done
[ "$failures" = 0 ] || exit 1
echo "the comparison programs print what jetzt prints"
if [ "$check_only" = 1 ]; then
  build/bench/bench/classifier_benchmark --benchmark_filter='/1024$' --benchmark_min_time=0.001 >/dev/null 2>&1
  echo "the classifier benchmark runs"
  build/bench/bench/paired_runs 1 -e TZ=UTC -p default/date -- default "$default" \; \
    date "$date" "$date_format" | grep -q '^default/date  *wall' ||
    { echo "FAIL: paired_runs gives no per-round ratio of two commands"; exit 1; }
  echo "paired_runs runs"
  exit 0
fi

names=(limit floor static default date)
commands=("$limit" "$floor" "$static" "$default" "$date")
arguments=("" "" "" "" "$date_format")

echo "# Start-up measurement, $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "## Instructions (valgrind --tool=callgrind, env -i LC_ALL=... TZ=UTC)"
echo
printf '| %-8s | %14s | %14s |\n' program de_DE.UTF-8 C
printf '|%s|%s|%s|\n' ---------- ---------------: ---------------:
for i in "${!names[@]}"; do
  counts=()
  for locale in de_DE.UTF-8 C; do
    args=()
    [ -n "${arguments[$i]}" ] && args=("${arguments[$i]}")
    count=$(env -i LC_ALL=$locale TZ=UTC valgrind --tool=callgrind --callgrind-out-file=/dev/null \
      "${commands[$i]}" "${args[@]}" 2>&1 >/dev/null | sed -n 's/.*refs: *//p')
    counts+=("$count")
  done
  printf '| %-8s | %14s | %14s |\n' "${names[$i]}" "${counts[0]}" "${counts[1]}"
done

# Standard output on /dev/null, a character device like a terminal (jetzt
# writes every line at once there), and on a file (128-byte blocks).
for case in de_DE.UTF-8:/dev/null C:/dev/null de_DE.UTF-8:$shm/output; do
  locale=${case%%:*}
  output=${case#*:}
  echo
  where=$output
  [ "$output" = /dev/null ] || where="a file in $(dirname "$shm")"
  echo "## Paired runs, $rounds rounds, env -i LC_ALL=$locale TZ=UTC, output to $where"
  echo
  echo '```'
  nice -n "$niceness" build/bench/bench/paired_runs "$rounds" -o "$output" -e "LC_ALL=$locale" -e TZ=UTC \
    -p default/date -p static/floor -- \
    limit "$limit" \; floor "$floor" \; static "$static" \; default "$default" \; \
    date "$date" "$date_format"
  echo '```'
done

if [ "$classifier" = 1 ]; then
  echo
  echo "## Parameter classifier, 1 KB to 1 MB of command line"
  echo
  echo "Instructions (callgrind) of one classification of the words shape, less a run with"
  echo "an empty command line:"
  echo
  printf '| %-10s | %15s | %15s |\n' characters instructions "per character"
  printf '|%s|%s|%s|\n' -----------: ----------------: ----------------:
  once() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null \
      build/bench/bench/classifier_benchmark --classify-once="$1" 2>&1 | sed -n 's/.*refs: *//p' | tr -d ,
  }
  base=$(once 0)
  for length in 1024 16384 262144 1048576; do
    count=$(( $(once "$length") - base ))
    printf '| %10d | %15d | %15s |\n' "$length" "$count" "$(awk "BEGIN { printf \"%.1f\", $count / $length }")"
  done
  echo
  echo '```'
  build/bench/bench/classifier_benchmark --benchmark_repetitions=3 \
    --benchmark_report_aggregates_only=true 2>&1 | grep -v '_mean\|_stddev\|_cv'
  echo '```'
  echo
  echo "The same at 256 KB and 1 MB with the C library's allocator told to keep freed"
  echo "memory (no mmap for large blocks, no trimming), so that the classifications of"
  echo "one benchmark do not fault fresh pages in one after the other:"
  echo
  echo '```'
  GLIBC_TUNABLES=glibc.malloc.mmap_threshold=268435456:glibc.malloc.trim_threshold=1073741824 \
    build/bench/bench/classifier_benchmark --benchmark_filter='TParamClass.*/(262144|1048576)$' \
    --benchmark_repetitions=3 --benchmark_report_aggregates_only=true 2>&1 | grep '_median'
  echo '```'
fi
