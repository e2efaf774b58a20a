#!/usr/bin/env bash
# Reproducibility (label reproducible: tests/package/reproducible_test.sh):
# two clones of the last commit, built at different times, in another time
# zone and umask, give the same release artifacts byte for byte.
set -euo pipefail
cd "$(dirname "$0")/../.."
. tools/ci/jobs.sh
cmake --preset default >/dev/null
tools/ci/run-label.sh build/default reproducible
