#!/usr/bin/env bash
# The end-to-end tests with every run of the program under valgrind's
# memcheck (label valgrind; the default build, which the frozen clock
# reaches).
set -euo pipefail
cd "$(dirname "$0")/../.."
. tools/ci/jobs.sh
cmake --preset default >/dev/null
cmake --build --preset default -j"$jobs" --target jetzt jetzt_fake_clock
tools/ci/run-label.sh build/default valgrind
