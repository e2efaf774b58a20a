#!/usr/bin/env bash
# Makes a Wine prefix with its 32-bit half on a kernel that runs no 32-bit
# code, in one of two ways:
#   emulated  run under binfmt_i386.sh: Wine's own set-up, whose 32-bit
#             programs then run through qemu-i386;
#   copy      where no such namespace can be had: the 64-bit set-up, then
#             Wine's 32-bit DLLs copied into syswow64 and the 32-bit part
#             of wine.inf installed by the 32-bit rundll32 under qemu-i386.
# A prefix that got its 32-bit half is marked with .jetzt-32-bit-ready;
# what the set-up printed goes to the prefix's .jetzt-make-prefix.log.
# Usage: make_prefix.sh emulated|copy PREFIX QEMU_I386
set -euo pipefail
mode=$1
prefix=$2
qemu=$3
export WINEPREFIX=$prefix WINEDEBUG=-all
mkdir -p "$prefix"
exec >>"$prefix/.jetzt-make-prefix.log" 2>&1
echo "--- $(date -u '+%F %T') make_prefix.sh $mode"
/usr/lib/wine/wine64 wineboot --init
/usr/lib/wine/wineserver -w
case "$mode" in
  emulated) ;;
  copy)
    cp /usr/lib/i386-linux-gnu/wine/i386-windows/* "$prefix/drive_c/windows/syswow64/"
    WINELOADERNOEXEC=1 "$qemu" /usr/lib/wine/wine 'C:\windows\syswow64\rundll32.exe' \
      setupapi,InstallHinfSection Wow64Install 128 '\\?\Z:\usr\share\wine\wine.inf'
    /usr/lib/wine/wineserver -w
    ;;
  *) echo "make_prefix.sh: emulated or copy" >&2; exit 2 ;;
esac
[ -f "$prefix/drive_c/windows/syswow64/kernel32.dll" ]
touch "$prefix/.jetzt-32-bit-ready"
