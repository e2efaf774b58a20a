#!/usr/bin/env bash
# Installs what the tests need where it is missing, builds everything and
# runs all tests: each stage tools/ci/NN-*.sh in turn.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-test-deps.sh
for stage in tools/ci/[0-9][0-9]-*.sh; do
  echo "=== $stage"
  start=$SECONDS
  "$stage"
  echo "=== $stage passed in $((SECONDS - start)) s"
done
echo "all tests passed"
