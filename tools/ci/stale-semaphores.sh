#!/usr/bin/env bash
# Runs a command where every named semaphore that the faketime wrapper could
# make is already there, as a killed run of it leaves one: in a mount and
# process-id namespace of its own (root), whose /dev/shm is a tmpfs of its
# own holding sem.faketime_sem_N for every process id N from 1 to LIMIT.
# First it shows that the wrapper fails there (else the check would prove
# nothing); after the command, that the namespace has not got past process
# id LIMIT, so that every process of the command met a stale semaphore of
# its own id. The namespace, its processes and its mount end with it.
# Usage: stale-semaphores.sh COMMAND...
set -euo pipefail
limit=20000
if [ "${1-}" != --inside ]; then
  command -v unshare >/dev/null || { echo "stale-semaphores.sh: unshare is missing (Debian package util-linux)" >&2; exit 1; }
  exec unshare --mount --pid --fork --mount-proc "$0" --inside "$@"
fi
shift
command -v faketime >/dev/null || { echo "stale-semaphores.sh: faketime is missing (Debian package faketime)" >&2; exit 1; }
mount -t tmpfs -o size=16m,mode=1777 tmpfs /dev/shm
(cd /dev/shm && seq 1 "$limit" | sed 's/^/sem.faketime_sem_/' | xargs touch)
if faketime -f '2027-01-01 00:00:00' true 2>/dev/null; then
  echo "stale-semaphores.sh: the faketime wrapper ran beside a stale semaphore of its process id" >&2
  exit 1
fi
status=0
"$@" || status=$?
last=$(sh -c 'echo $$')
if [ "$last" -ge "$limit" ]; then
  echo "stale-semaphores.sh: the command reached process id $last, past the $limit stale semaphores" >&2
  exit 1
fi
echo "stale-semaphores.sh: ran beside stale semaphores for each of its process ids (1 to $last)"
exit "$status"
