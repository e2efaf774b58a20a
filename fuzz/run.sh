#!/usr/bin/env bash
# Runs each fuzz target for a while on a copy of its corpus, two at a time,
# and prints how many inputs each ran. A target that finds a fault stops,
# and its input is kept in build/fuzz/findings/ to be added to the corpus.
# Usage: fuzz/run.sh SECONDS [TARGET...]   (after: cmake --preset fuzz &&
#        cmake --build --preset fuzz). FUZZ_WORK keeps the work folder.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=$1
shift
targets=("$@")
[ "${#targets[@]}" -gt 0 ] || targets=(command_line parameter date_time_format name_adjustments)
bin=build/fuzz/fuzz
findings=build/fuzz/findings
mkdir -p "$findings"
work=${FUZZ_WORK:-$(mktemp -d)}
[ -n "${FUZZ_WORK:-}" ] || trap 'rm -rf "$work"' EXIT
mkdir -p "$work"

run() {  # run TARGET: exit status of the fuzzer
  local t=$1
  rm -rf "${work:?}/$t"
  cp -r "fuzz/corpus/$t" "$work/$t"
  nice -n 19 "$bin/${t}_fuzzer" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$findings/$t-" "$work/$t" >"$work/$t.log" 2>&1
}

status=0
for ((i = 0; i < ${#targets[@]}; i += 2)); do
  pids=()
  for t in "${targets[@]:i:2}"; do
    run "$t" &
    pids+=($!)
  done
  for j in "${!pids[@]}"; do
    t=${targets[i + j]}
    if wait "${pids[j]}"; then
      runs=$(grep -a 'stat::number_of_executed_units' "$work/$t.log" | awk '{print $2}')
      echo "$t: $runs inputs in $seconds s, no finding"
    else
      status=1
      echo "$t: FINDING"
      grep -a -E 'property failed|ERROR|runtime error|SUMMARY|Test unit written' "$work/$t.log" | head -20
    fi
  done
done
exit $status
