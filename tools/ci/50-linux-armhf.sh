#!/usr/bin/env bash
# Linux armhf (32-bit ARM, unsigned char): cross build, tests under
# qemu-arm, package.
set -euo pipefail
exec "$(dirname "$0")/arm-linux.sh" linux-armhf armhf
