#!/usr/bin/env bash
# Runs a command with i386 ELF programs sent to qemu-i386, so that 32-bit
# programs can start 32-bit programs on a kernel that runs no 32-bit code.
# Must run as the first process of a user and mount namespace of its own
# (tests/wine/env.sh starts it with unshare): it mounts a binfmt_misc
# private to that namespace and registers the emulator there. The
# machine's own binfmt_misc stays as it is.
# Usage: binfmt_i386.sh QEMU_I386 COMMAND ARGS...
set -euo pipefail
qemu=$1
shift
binfmt=/proc/sys/fs/binfmt_misc
mount -t binfmt_misc binfmt_misc "$binfmt"
# ELF, 32-bit, little-endian, executable or shared object, machine 3 (i386).
magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
echo ":jetzt-i386:M::$magic:$mask:$qemu:F" >"$binfmt/register"
exec "$@"
