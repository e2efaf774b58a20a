# The opening of a test script. Source this file first, name what the
# script needs (need_* of prerequisites.sh), then call begin: it ends the
# script where a need is missing, and else makes the scratch folder $work,
# removed when the script ends, and loads the checks of expect.sh. Every
# process the script starts after begin that is still alive when it ends
# (also one in a session or process group of its own: a terminal's shell,
# a background job, a Wine program) is ended then, and fails the script.
#
#   . "$(dirname "${BASH_SOURCE[0]}")/opening.sh"
#   need_program "$1"
#   begin
#   at_exit stop_server     # a function to run at the end, before $work goes
#   run_contained 60 helper # a process group of its own, ended whatever happens

e2e_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
script_arguments=("$@")  # the script's own: expect.sh finds the build's texts beside its program
. "$e2e_dir/prerequisites.sh"
. "$e2e_dir/leftovers.sh"

exit_steps=()
at_exit() { exit_steps+=("$1"); }  # at_exit FUNCTION: the newest runs first

# run_contained SECONDS COMMAND...: runs COMMAND in a process group of its
# own (timeout's) and kills whatever is left of the group when the command
# returns; at SECONDS the whole group is killed and the status is 137.
# start_contained does the same in the background and leaves the group's
# number in $contained, for end_contained. A group still there when the
# script ends is killed before the exit steps run.
contained_groups=()
start_contained() {  # start_contained SECONDS COMMAND...
  timeout -s KILL "$1" "${@:2}" &
  contained=$!
  contained_groups+=("$contained")
}
end_contained() {  # end_contained GROUP: kills what is left of it
  kill -KILL -- "-$1" 2>/dev/null
  local i
  for i in "${!contained_groups[@]}"; do
    [ "${contained_groups[i]}" != "$1" ] || unset 'contained_groups[i]'
  done
}
run_contained() {  # run_contained SECONDS COMMAND...: the command's status
  start_contained "$@"
  local group=$contained status
  wait "$group" 2>/dev/null  # without the shell's note of a killed job
  status=$?
  end_contained "$group"
  return "$status"
}

# The processes started after begin carry JETZT_TEST_RUN in their
# environment, whatever group or session they moved to; those still alive
# are named and killed, and file systems still mounted in $work unmounted.
# Status 1 when there were any.
end_leftovers() {
  local proc pid entries left=()
  for proc in /proc/[0-9]*; do
    pid=${proc#/proc/}
    [ "$pid" != "$$" ] && [ "$pid" != "$BASHPID" ] || continue
    mapfile -d '' entries 2>/dev/null <"$proc/environ" || continue
    [[ " ${entries[*]} " == *" JETZT_TEST_RUN=$JETZT_TEST_RUN "* ]] && left+=("$pid")
  done
  local status=0
  kill_left "when the test ended" "${left[@]}" || status=1
  unmount_below "when the test ended" "$work" || status=1
  return "$status"
}

run_exit_steps() {
  local status=$? i group
  for group in "${contained_groups[@]}"; do kill -KILL -- "-$group" 2>/dev/null; done
  for ((i = ${#exit_steps[@]} - 1; i >= 0; i--)); do "${exit_steps[i]}"; done
  end_leftovers || status=1
  rm -rf "$work"
  exit "$status"
}

begin() {
  need_end
  work=$(mktemp -d)
  # The mark names the checkout too: the check after a whole run ends the
  # leftovers of this checkout's tests, not those of another one's run.
  export JETZT_TEST_RUN="$(cd "$e2e_dir/../.." && pwd)|$work"
  trap run_exit_steps EXIT
  . "$e2e_dir/expect.sh" "${script_arguments[@]}"
}
