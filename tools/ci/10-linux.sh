#!/usr/bin/env bash
# Linux (label linux): the default and the static build, their unit and
# end-to-end tests, and in the static build the check that both builds
# print the same bytes.
set -euo pipefail
cd "$(dirname "$0")/../.."
. tools/ci/jobs.sh
for preset in default static; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$jobs"
  tools/ci/run-label.sh "build/$preset" linux
done
