#!/usr/bin/env bash
# Linux arm64 (aarch64, label arm64): cross build, package, tests under
# qemu-aarch64.
set -euo pipefail
exec "$(dirname "$0")/arm-linux.sh" linux-arm64 arm64
