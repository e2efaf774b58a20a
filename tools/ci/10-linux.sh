#!/usr/bin/env bash
# Linux: the default and the static build, their unit and end-to-end tests,
# and the check that both builds print the same bytes.
set -euo pipefail
cd "$(dirname "$0")/../.."
for preset in default static; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$(nproc)"
  ctest --preset "$preset" -j"$(nproc)"
done
tests/e2e/compare_builds.sh build/default/jetzt build/static/jetzt
