# Wine for the tests of the Windows programs, 64-bit and 32-bit; source
# this file.
#
# WINEPREFIX: the prefix to use, made on first use (about 8 s and 700 MB;
# with its 32-bit half about 40 s and 1.3 GB). The default,
# /tmp/jetzt-wine-UID-N with N from this checkout's path, keeps the Wine
# runs of two checkouts apart and is the same for every test of a checkout,
# whatever its TMPDIR. TZ
# defaults to UTC: with TZ unset, Wine names a zone that changes with the
# locale. Wine's own messages are off; JETZT_WINEDEBUG, where set, is the
# WINEDEBUG of the runs instead (+relay for a trace of the calls).
#
# wine_up starts a wine server for the prefix unless one runs, and boots the
# prefix's background services from it; wine_down stops both. Between the
# two, a run takes a tenth of a second instead of ~3 s. Without wine_up the
# services of the first run inherit that run's descriptors: a pipe read
# from it never ends. The server has no idle timeout, so that it cannot go away
# between wine_up and the run that relies on it. JETZT_WINE_KEEP=1 makes
# wine_down leave the server alone, for a caller that stops it itself.
#
# 32-bit programs: this kernel runs no 32-bit code, so the 32-bit Wine
# (package wine32:i386) runs under qemu-i386 (package qemu-user): see
# wine32 below. Where the kernel allows, each 32-bit run and the making of
# the prefix's 32-bit half (wine_up does it where both are installed) take
# place in a user namespace of their own, whose private binfmt_misc sends
# every 32-bit program to qemu-i386 (binfmt_i386.sh): there a 32-bit
# program can start another one, as a death test does. Elsewhere a 32-bit
# program runs alone, and the prefix gets its 32-bit files by copying.
if [ -z "${WINEPREFIX-}" ]; then
  WINEPREFIX=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd | cksum)
  WINEPREFIX=/tmp/jetzt-wine-$(id -u)-${WINEPREFIX%% *}
fi
: "${TZ:=UTC}"
export WINEPREFIX TZ WINEDEBUG=${JETZT_WINEDEBUG:--all}
WINE64=/usr/lib/wine/wine64
WINE32=/usr/lib/wine/wine
WINESERVER=/usr/lib/wine/wineserver
JETZT_WINE_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# Runs a command that outlives its caller: no descriptor of the caller's
# (pipes, locks) stays open in it, and it keeps the real clock also when
# the caller runs under a frozen one (a frozen clock stalls the server).
# File patterns are on here also for a caller that turned them off (set -f):
# else no descriptor is closed, and a server that keeps the lock of wine_up
# makes every later wine_up wait for ever.
wine_detached() {
  (
    set +f
    for fd in /proc/$BASHPID/fd/*; do
      fd=${fd##*/}
      [ "$fd" -le 2 ] || exec {fd}>&-
    done
    exec env -u LD_PRELOAD "$@"
  ) </dev/null >/dev/null 2>&1
}

# True where the 32-bit Wine and its emulator are installed.
wine32_available() {
  [ -x "$WINE32" ] && command -v qemu-i386 >/dev/null
}

# True where the prefix has its 32-bit half (make_prefix.sh marks it made).
wine32_prefix_ready() {
  [ -f "$WINEPREFIX/.jetzt-32-bit-ready" ]
}

# The command words that run a command under binfmt_i386.sh in a namespace
# of its own; a signal that ends them (timeout) ends the command too.
WINE32_NAMESPACE=(unshare --user --map-current-user --keep-caps --mount --fork --kill-child
  bash "$JETZT_WINE_DIR/binfmt_i386.sh" "$(command -v qemu-i386 || echo qemu-i386)")

# True where this process may make such a namespace; asked once per shell.
wine32_namespace() {
  if [ -z "${JETZT_WINE32_NAMESPACE-}" ]; then
    JETZT_WINE32_NAMESPACE=no
    "${WINE32_NAMESPACE[@]}" true </dev/null >/dev/null 2>&1 && JETZT_WINE32_NAMESPACE=yes
    export JETZT_WINE32_NAMESPACE
  fi
  [ "$JETZT_WINE32_NAMESPACE" = yes ]
}

# Makes (or completes) the prefix with its 32-bit half, without a server
# of the caller's (make_prefix.sh tells the two ways).
wine32_make_prefix() {
  local qemu make=$JETZT_WINE_DIR/make_prefix.sh
  qemu=$(command -v qemu-i386)
  "$WINESERVER" -k </dev/null >/dev/null 2>&1 || true
  if wine32_namespace; then
    wine_detached "${WINE32_NAMESPACE[@]}" bash "$make" emulated "$WINEPREFIX" "$qemu" || true
  else
    wine_detached bash "$make" copy "$WINEPREFIX" "$qemu" || true
  fi
  wine32_prefix_ready || {
    echo "wine: the prefix $WINEPREFIX got no 32-bit half; see $WINEPREFIX/.jetzt-make-prefix.log" >&2
    return 2
  }
}

# Status 0 when this call started the server, 1 when one was running, 2
# when the prefix could not be made.
wine_up() {
  mkdir -p "$WINEPREFIX"
  (
    flock 9
    if wine32_available && ! wine32_prefix_ready; then wine32_make_prefix || exit 2; fi
    # Fails at once, changing nothing, where a server already runs.
    wine_detached "$WINESERVER" -p || exit 1
    wine_detached "$WINE64" wineboot
    exit 0
  ) 9>"$WINEPREFIX/.jetzt-lock"
}

wine_down() {
  [ "${JETZT_WINE_KEEP-}" = 1 ] && return 0
  "$WINESERVER" -k </dev/null >/dev/null 2>&1 || true
}

# For a test script, after begin (tests/e2e/opening.sh): a wine server for
# its runs. A server the caller runs stays; one started here is stopped at
# the script's end.
wine_test_session() {
  if wine_up; then at_exit wine_down; fi
}

# The frozen clocks of tests/fakeclock that CMake builds for Wine
# (fake_clock.cmake) and CTest hands to the tests: JETZT_FAKE_CLOCK_WINE64,
# a library for the 64-bit Wine's process, and JETZT_FAKE_CLOCK_WINE32, a
# preload list with $LIB: ld.so puts each process's own library folder in
# its place, so that the emulated 32-bit program gets the i386 clock and
# Wine's 64-bit helpers (the console host) one that does nothing.
wine_fake_clock_file() {  # wine_fake_clock_file 32|64: the file of that clock
  case "$1" in
    32) local list=${JETZT_FAKE_CLOCK_WINE32-}; echo "${list//\$LIB/lib/i386-linux-gnu}" ;;
    64) echo "${JETZT_FAKE_CLOCK_WINE64-}" ;;
  esac
}

# Runs a 32-bit Windows program: wine32 PROGRAM ARGS... PROGRAM is a Linux
# path or a Windows one (C:\...\x.exe). With JETZT_FAKE_TIME (seconds since
# the epoch) and JETZT_FAKE_CLOCK_WINE32, the program's wall clock stands
# at that instant; the library goes to the emulated process only, never to
# qemu itself. Without WINELOADERNOEXEC the loader
# would try to start itself anew, which this kernel cannot do.
wine32() {
  local qemu_env=()
  if [ -n "${JETZT_FAKE_TIME-}" ]; then
    [ -n "${JETZT_FAKE_CLOCK_WINE32-}" ] ||
      { echo "wine32: JETZT_FAKE_TIME without JETZT_FAKE_CLOCK_WINE32" >&2; return 2; }
    qemu_env=("QEMU_SET_ENV=LD_PRELOAD=$JETZT_FAKE_CLOCK_WINE32,JETZT_FAKE_TIME=$JETZT_FAKE_TIME")
  fi
  local namespace=()
  wine32_namespace && namespace=("${WINE32_NAMESPACE[@]}")
  env -u JETZT_FAKE_TIME -u LD_PRELOAD "${qemu_env[@]}" WINELOADERNOEXEC=1 \
    "${namespace[@]}" qemu-i386 "$WINE32" "$@"
}

# The kind of a Windows program as frozen.sh takes it, 32 or 64; fails for
# a file that is no Windows program.
wine_bits() {  # wine_bits PROGRAM.exe
  case "$(file -b "$1" 2>/dev/null)" in
    PE32+*) echo 64 ;;
    PE32*) echo 32 ;;
    *) return 1 ;;
  esac
}

# Names to the need_* checks of tests/e2e/prerequisites.sh what running
# PROGRAM (a Windows program of either kind) under a frozen clock takes
# here.
wine_needs() {  # wine_needs PROGRAM.exe
  local bits
  need_file "$WINE64" wine64
  bits=$(wine_bits "$1") || bits=
  if [ "$bits" = 32 ]; then
    need_file "$WINE32" wine32:i386
    need_command qemu-i386 qemu-user/bookworm-backports
  fi
  if [ -n "$bits" ] && [ ! -f "$(wine_fake_clock_file "$bits")" ]; then
    needs_missing+=("the frozen clock of the $bits-bit Wine ($(wine_fake_clock_file "$bits"))")
    needs_fixes+=("run the test through ctest in a Windows build made with gcc and (for 32 bits) gcc-i686-linux-gnu and libc6-dev-i386-cross installed")
  fi
  need_program "$1"
}
