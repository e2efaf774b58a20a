# The opening of an end-to-end script. Source this file first, name what
# the script needs (need_* of prerequisites.sh), then call begin: it ends
# the script where a need is missing, and else makes the scratch folder
# $work, removed when the script ends, and loads the checks of expect.sh.
#
#   . "$(dirname "${BASH_SOURCE[0]}")/opening.sh"
#   need_program "$1"
#   begin
#   at_exit stop_server     # a function to run at the end, before $work goes

e2e_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
script_arguments=("$@")  # the script's own: expect.sh finds the build's texts beside its program
. "$e2e_dir/prerequisites.sh"

exit_steps=()
at_exit() { exit_steps+=("$1"); }  # at_exit FUNCTION: the newest runs first

run_exit_steps() {
  local i
  for ((i = ${#exit_steps[@]} - 1; i >= 0; i--)); do "${exit_steps[i]}"; done
  rm -rf "$work"
}

begin() {
  need_end
  work=$(mktemp -d)
  trap run_exit_steps EXIT
  . "$e2e_dir/expect.sh" "${script_arguments[@]}"
}
