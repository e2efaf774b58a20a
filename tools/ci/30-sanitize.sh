#!/usr/bin/env bash
# AddressSanitizer (with its leak check) and UndefinedBehaviorSanitizer
# (label sanitize): the unit tests, the whole-run fault and out-of-memory
# tests and the end-to-end tests on a build instrumented with both. Any
# report fails the stage.
set -euo pipefail
cd "$(dirname "$0")/../.."
. tools/ci/jobs.sh
# The frozen clock is preloaded ahead of the sanitizer runtime in the
# end-to-end tests; that order is harmless here.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:verify_asan_link_order=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j"$jobs"
tools/ci/run-label.sh build/sanitize sanitize
