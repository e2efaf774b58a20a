#!/usr/bin/env bash
# Makes a Wine prefix with its 32-bit half on a kernel that runs no 32-bit
# code. Runs inside a user and mount namespace of its own (tests/wine/env.sh
# starts it so): mounts a private binfmt_misc there and registers i386 ELF
# programs for qemu-i386, so that the 32-bit programs Wine starts while it
# sets the prefix up run emulated. The machine's binfmt_misc stays as it is.
# Usage: make_prefix.sh PREFIX QEMU_I386
set -euo pipefail
prefix=$1
qemu=$2
binfmt=/proc/sys/fs/binfmt_misc
mount -t binfmt_misc binfmt_misc "$binfmt"
# ELF, 32-bit, little-endian, executable or shared object, machine 3 (i386).
magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
echo ":jetzt-i386:M::$magic:$mask:$qemu:F" >"$binfmt/register"
export WINEPREFIX=$prefix WINEDEBUG=-all
/usr/lib/wine/wine64 wineboot --init
/usr/lib/wine/wineserver -w
[ -f "$prefix/drive_c/windows/syswow64/kernel32.dll" ]
touch "$prefix/.jetzt-32-bit-ready"
