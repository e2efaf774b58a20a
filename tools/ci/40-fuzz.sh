#!/usr/bin/env bash
# Each libFuzzer target for a minute on its corpus (clang, AddressSanitizer,
# UBSan). A finding fails the stage; its input is kept in build/fuzz/findings.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$(nproc)"
fuzz/run.sh 60
