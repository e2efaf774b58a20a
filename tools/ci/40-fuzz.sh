#!/usr/bin/env bash
# Each libFuzzer target for a minute on its corpus (label fuzz: clang,
# AddressSanitizer, UBSan). A finding fails the stage; its input is kept in
# build/fuzz/findings.
set -euo pipefail
cd "$(dirname "$0")/../.."
. tools/ci/jobs.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$jobs"
tools/ci/run-label.sh build/fuzz fuzz
