# Ends what a test left behind; source this file. Both say what they found
# on standard output, as a FAIL line, and return 1 when there was any.

kill_left() {  # kill_left WHEN PID...: kills the processes, naming them
  local when=$1
  shift
  [ $# -gt 0 ] || return 0
  echo "FAIL: still running $when, now killed:"
  ps -o pid=,args= -p "$(IFS=,; echo "$*")" | cut -c1-200
  kill -KILL "$@" 2>/dev/null
  return 1
}

unmount_below() {  # unmount_below WHEN FOLDER: file systems mounted in it, deepest first
  local mounts mount
  mounts=$(awk -v folder="$2/" 'index($2 "/", folder) == 1 { print $2 }' /proc/mounts | sort -r)
  [ -n "$mounts" ] || return 0
  echo "FAIL: still mounted $1, now unmounted:"
  echo "$mounts"
  while read -r mount; do umount -l "$mount" 2>/dev/null || echo "umount -l $mount failed"; done <<<"$mounts"
  return 1
}
