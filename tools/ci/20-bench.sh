#!/usr/bin/env bash
# Benchmarks: builds them and checks that the comparison programs print what
# jetzt prints and that the classifier benchmark runs. Measures nothing:
# timings are taken with bench/run.sh, not in CI.
set -euo pipefail
cd "$(dirname "$0")/../.."
bench/run.sh --check
