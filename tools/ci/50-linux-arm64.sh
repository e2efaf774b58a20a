#!/usr/bin/env bash
# Linux arm64 (aarch64): cross build, tests under qemu-aarch64, package.
set -euo pipefail
exec "$(dirname "$0")/arm-linux.sh" linux-arm64 arm64 qemu-aarch64
