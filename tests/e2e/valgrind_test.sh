#!/usr/bin/env bash
# The end-to-end tests with every run of the program under valgrind's
# memcheck: the same bytes and exit statuses as without it, and no invalid
# access, no use of undefined values and no leak in any run.
# Usage: valgrind_test.sh path/to/jetzt
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/opening.sh"
need_command valgrind valgrind
need_program "$1"
begin
jetzt=$(readlink -f "$1")
here=$(cd "$(dirname "$0")" && pwd)
# The stand-in below has no build beside it: the texts are the program's.
JETZT_PROGRAM_TEXTS=$(program_texts_of "$jetzt")
export JETZT_PROGRAM_TEXTS
mkdir "$work/bin" "$work/logs"

# A stand-in of the same name that runs the program under memcheck. Any
# report goes to a log of its own; a clean run writes nothing there. The
# log is handed over on a high descriptor: a log file that valgrind opened
# itself would take the place of a closed standard output.
cat >"$work/bin/$(basename "$jetzt")" <<EOF2
#!/bin/sh
exec 9>"$work/logs/\$\$.log"
exec valgrind -q --tool=memcheck --leak-check=full --show-leak-kinds=definite,indirect,possible \
  --errors-for-leak-kinds=definite,indirect,possible --track-origins=yes \
  --log-fd=9 "$jetzt" "\$@"
EOF2
chmod +x "$work/bin/$(basename "$jetzt")"

"$here/linux_test.sh" "$work/bin/$(basename "$jetzt")"

runs=$(find "$work/logs" -name '*.log' | wc -l)
reports=$(find "$work/logs" -name '*.log' -size +0 | wc -l)
[ "$runs" -gt 0 ] || fail "no run under valgrind"
if [ "$reports" -ne 0 ]; then
  find "$work/logs" -name '*.log' -size +0 -exec cat {} + | head -100
  fail "valgrind reported on $reports of $runs runs"
fi
expect_summary "valgrind: $runs runs, no report"
