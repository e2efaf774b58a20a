#!/usr/bin/env bash
# The end-to-end tests with every run of the program under valgrind's
# memcheck (the default build, whose clock faketime can set).
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --preset default >/dev/null
cmake --build --preset default -j"$(nproc)" --target jetzt
tests/e2e/valgrind_test.sh build/default/jetzt
