#!/usr/bin/env bash
# Benchmarks (label bench): builds them and checks that the comparison
# programs print what jetzt prints and that the classifier benchmark runs.
# Measures nothing: timings are taken with bench/run.sh, not in CI.
set -euo pipefail
cd "$(dirname "$0")/../.."
. tools/ci/jobs.sh
cmake --preset bench >/dev/null
cmake --build --preset bench -j"$jobs"
tools/ci/run-label.sh build/bench bench
