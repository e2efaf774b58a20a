#!/usr/bin/env bash
# Runs the tests of one label in a build folder, as every stage does: all of
# them, CMAKE_BUILD_PARALLEL_LEVEL at a time (tools/ci/jobs.sh; default: as
# many as there are cores), with the output of each failing one; a label
# that names no test fails.
# `ctest --test-dir BUILD_DIR -N -L '^LABEL$'` lists them.
# Usage: run-label.sh BUILD_DIR LABEL
set -euo pipefail
. "$(dirname "$0")/jobs.sh"
exec ctest --test-dir "$1" -L "^$2\$" -j"$jobs" --output-on-failure --no-tests=error
