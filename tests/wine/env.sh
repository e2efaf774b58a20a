# Wine for the tests of the Windows programs; source this file.
#
# WINEPREFIX: the prefix to use, made on first use (about 8 s, 700 MB). The
# default, /tmp/jetzt-wine-UID-N with N from this checkout's path, keeps the
# Wine runs of two checkouts apart. TZ defaults to UTC: with TZ unset, Wine
# names a zone that changes with the locale.
#
# wine_up starts a wine server for the prefix unless one runs, and boots the
# prefix's background services from it; wine_down stops both. Between the
# two, a run takes a tenth of a second instead of ~3 s. Without wine_up the
# services of the first run inherit that run's descriptors: a pipe read
# from it never ends, and faketime, which waits for its own pipe to close,
# never returns. The server has no idle timeout, so that it cannot go away
# between wine_up and the run that relies on it.
if [ -z "${WINEPREFIX-}" ]; then
  WINEPREFIX=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd | cksum)
  WINEPREFIX=${TMPDIR:-/tmp}/jetzt-wine-$(id -u)-${WINEPREFIX%% *}
fi
: "${TZ:=UTC}"
export WINEPREFIX TZ WINEDEBUG=-all
WINE64=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver

# Runs a command that outlives its caller: no descriptor of the caller's
# (pipes, locks) stays open in it, and it keeps the real clock also when
# the caller runs under faketime (a frozen clock stalls the server).
wine_detached() {
  (
    for fd in /proc/$BASHPID/fd/*; do
      fd=${fd##*/}
      [ "$fd" -gt 2 ] && eval "exec $fd>&-"
    done
    exec env -u LD_PRELOAD "$@"
  ) </dev/null >/dev/null 2>&1
}

# Status 0 when this call started the server, 1 when one was running.
wine_up() {
  mkdir -p "$WINEPREFIX"
  (
    flock 9
    # Fails at once, changing nothing, where a server already runs.
    wine_detached "$WINESERVER" -p || exit 1
    wine_detached "$WINE64" wineboot
    exit 0
  ) 9>"$WINEPREFIX/.jetzt-lock"
}

wine_down() {
  "$WINESERVER" -k </dev/null >/dev/null 2>&1 || true
}
