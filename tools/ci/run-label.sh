#!/usr/bin/env bash
# Runs the tests of one label in a build folder, as every stage does: all of
# them, as many at a time as there are cores, with the output of each
# failing one; a label that names no test fails.
# `ctest --test-dir BUILD_DIR -N -L '^LABEL$'` lists them.
# Usage: run-label.sh BUILD_DIR LABEL
set -euo pipefail
exec ctest --test-dir "$1" -L "^$2\$" -j"$(nproc)" --output-on-failure --no-tests=error
