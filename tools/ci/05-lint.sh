#!/usr/bin/env bash
# Lint of the project's own C++ sources (label lint: tests/lint/lint_test.sh):
# clang-format, clang-tidy and cppcheck with the default build's compile
# commands. Any finding fails the stage.
# Usage: 05-lint.sh          check
#        05-lint.sh --list   print the current findings, one a line
set -euo pipefail
cd "$(dirname "$0")/../.."
. tools/ci/jobs.sh
cmake --preset default >/dev/null
[ "${1-}" != --list ] || exec tests/lint/lint_test.sh --list build/default
tools/ci/run-label.sh build/default lint
