#!/usr/bin/env bash
# Runs the tests. Installs what they need where it is missing (as root),
# then runs the stages tools/ci/NN-name.sh: in the order of their numbers,
# and those that share a number side by side, two at a time. Every stage's
# output goes to its own log, build/test-logs/NN-name.log; a stage that runs
# alone is shown as it runs, one that runs beside another is shown whole
# when it ends (only its last lines, with the log's path, when it is long).
# The first stage that fails stops the run after its group. Each stage
# builds what it needs and runs the tests of its label (tools/ci/run-label.sh,
# docs/testing.md), with CMAKE_BUILD_PARALLEL_LEVEL jobs (tools/ci/jobs.sh;
# default: the number of cores); where that is 1, one stage at a time. After the stages, passed or failed, nothing the tests
# started may be left: no process of the build folder, no mount
# (tests/no_leftovers_test.sh); anything left fails the run.
#
# Two stages may share a number only when they share no build folder.
#
# Usage: tools/test.sh              every stage: what CI runs
#        tools/test.sh STAGE...     those stages alone, installing only what
#                                   they list; a stage is named as 20-windows,
#                                   windows, 20 (every stage numbered 20) or
#                                   tools/ci/20-windows.sh
#        tools/test.sh --fast       the everyday loop: builds the default
#                                   preset and runs its tests of the label
#                                   linux (unit and end-to-end); installs
#                                   nothing
#        tools/test.sh --list       the stages in the groups they run in
set -euo pipefail
cd "$(dirname "$0")/.."

logs=build/test-logs
. tools/ci/jobs.sh
side_by_side=2
[ "$jobs" -gt 1 ] || side_by_side=1
# A log up to this many lines is shown whole, a longer one by its end.
whole_log_lines=200
log_tail_lines=100

stage_name() { basename "$1" .sh; }
stage_number() { stage_name "$1" | cut -c1-2; }

all_stages() { printf '%s\n' tools/ci/[0-9][0-9]-*.sh; }

# The stages a name on the command line stands for, one a line.
stages_named() {  # stages_named NAME
  local name=${1%.sh}
  name=${name#tools/ci/}
  case "$name" in
    [0-9][0-9]) all_stages | grep "^tools/ci/$name-" || true ;;
    [0-9][0-9]-*) all_stages | grep -Fx "tools/ci/$name.sh" || true ;;
    *) all_stages | grep -E "^tools/ci/[0-9]{2}-$name\.sh$" || true ;;
  esac
}

list_groups() {
  local stage number last=
  for stage in "$@"; do
    number=$(stage_number "$stage")
    if [ "$number" = "$last" ]; then printf ' %s' "$(stage_name "$stage")"; else
      [ -z "$last" ] || echo
      printf '%s' "$(stage_name "$stage")"
    fi
    last=$number
  done
  echo
}

show_log() {  # show_log LOG
  local lines
  lines=$(wc -l <"$1")
  if [ "$lines" -le "$whole_log_lines" ]; then
    cat "$1"
  else
    echo "[... $((lines - log_tail_lines)) lines before these in $1]"
    tail -n "$log_tail_lines" "$1"
  fi
}

failed=()

ended() {  # ended STAGE STATUS SECONDS
  local name
  name=$(stage_name "$1")
  if [ "$2" = 0 ]; then
    echo "=== $name passed in $3 s"
  else
    echo "=== $name FAILED (status $2) after $3 s; log: $logs/$name.log"
    failed+=("$name")
  fi
}

run_alone() {  # run_alone STAGE
  local log start status=0
  log=$logs/$(stage_name "$1").log
  echo "=== $(stage_name "$1")"
  start=$SECONDS
  "$1" 2>&1 | tee "$log" || status=$?
  ended "$1" "$status" $((SECONDS - start))
}

# The stages running in the background, by process id. Each runs in a
# session of its own, so that an interrupt of this script (which background
# jobs of a script do not receive) ends it with all its programs.
declare -A stage_of=() started_at=()
stop_stages() {
  local pid
  for pid in "${!stage_of[@]}"; do
    echo "=== $(stage_name "${stage_of[$pid]}") stopped; log: $logs/$(stage_name "${stage_of[$pid]}").log"
    kill -TERM -- "-$pid" 2>/dev/null || true
  done
}
trap 'stop_stages; exit 130' INT
trap 'stop_stages; exit 143' TERM

# Runs the stages of one group, side_by_side of them at a time; each one's
# log is shown when it ends.
run_side_by_side() {  # run_side_by_side STAGE...
  local queue=("$@") stage pid status log
  echo "=== side by side: $(for stage in "$@"; do stage_name "$stage"; done | paste -sd ' ')"
  while [ "${#queue[@]}" -gt 0 ] || [ "${#stage_of[@]}" -gt 0 ]; do
    # After a failure, no new stage starts; those running end.
    [ "${#failed[@]}" = 0 ] || queue=()
    while [ "${#queue[@]}" -gt 0 ] && [ "${#stage_of[@]}" -lt "$side_by_side" ]; do
      stage=${queue[0]}
      queue=("${queue[@]:1}")
      log=$logs/$(stage_name "$stage").log
      setsid "$stage" >"$log" 2>&1 </dev/null &
      stage_of[$!]=$stage
      started_at[$!]=$SECONDS
      echo "=== $(stage_name "$stage") started, log: $log"
    done
    status=0
    wait -n -p pid "${!stage_of[@]}" || status=$?
    stage=${stage_of[$pid]}
    echo "=== $(stage_name "$stage") ended; its output:"
    show_log "$logs/$(stage_name "$stage").log"
    ended "$stage" "$status" $((SECONDS - ${started_at[$pid]}))
    unset "stage_of[$pid]" "started_at[$pid]"
  done
}

run_stages() {  # run_stages STAGE... (in order)
  local group=() stage
  for stage in "$@" end; do
    if [ "${#group[@]}" -gt 0 ] &&
       { [ "$stage" = end ] || [ "$(stage_number "$stage")" != "$(stage_number "${group[0]}")" ]; }; then
      if [ "${#group[@]}" = 1 ]; then run_alone "${group[0]}"; else run_side_by_side "${group[@]}"; fi
      group=()
      [ "${#failed[@]}" = 0 ] || return 1
    fi
    [ "$stage" = end ] || group+=("$stage")
  done
}

fast_loop() {
  cmake --preset default >/dev/null
  cmake --build --preset default
  ctest --preset default
}

case "${1-}" in
  --fast)
    status=0
    fast_loop || status=$?
    tests/no_leftovers_test.sh || status=1
    exit "$status"
    ;;
  --list)
    mapfile -t stages < <(all_stages)
    list_groups "${stages[@]}"
    exit
    ;;
  -*)
    sed -n 's/^# \{0,1\}//; /^Usage:/,/^set /p' "$0" | sed '$d' >&2
    exit 2
    ;;
esac

if [ $# -eq 0 ]; then
  mapfile -t stages < <(all_stages)
else
  stages=()
  for name in "$@"; do
    mapfile -t named < <(stages_named "$name")
    if [ "${#named[@]}" = 0 ]; then
      echo "tools/test.sh: no stage $name; the stages:" >&2
      mapfile -t stages < <(all_stages)
      list_groups "${stages[@]}" >&2
      exit 2
    fi
    stages+=("${named[@]}")
  done
  mapfile -t stages < <(printf '%s\n' "${stages[@]}" | sort -u)
fi

tools/install-test-deps.sh "${stages[@]}"
mkdir -p "$logs"
start=$SECONDS
run_stages "${stages[@]}" || true
echo "=== after the tests"
tests/no_leftovers_test.sh || failed+=(no-leftovers)
if [ "${#failed[@]}" = 0 ]; then
  echo "all tests passed in $((SECONDS - start)) s: $(for s in "${stages[@]}"; do stage_name "$s"; done | paste -sd ' ')"
else
  echo "FAILED: ${failed[*]}; logs in $logs/"
  exit 1
fi
