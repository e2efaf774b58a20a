#!/usr/bin/env bash
# OpenPGP signatures of a release, made by GnuPG with the key that
# JETZT_GPG_KEY names (a fingerprint, key id or user id of a secret key in
# the keyring of GNUPGHOME, or gpg's default home). gpg runs with its clock
# at SOURCE_DATE_EPOCH, so that one key signing one file gives the same
# bytes every time (RSA and EdDSA signatures are deterministic).
# Usage: openpgp.sh --enabled          status 0 when a usable key is named, 1
#                                      when none is, 2 when the key is not
#                                      there or cannot sign
#        openpgp.sh public-key DIR     writes DIR/jetzt-archive-keyring.gpg,
#                                      the public key (binary, for gpgv and
#                                      apt's signed-by)
#        openpgp.sh detach FILE OUT    OUT: a detached ASCII-armoured
#                                      signature of FILE
#        openpgp.sh clear FILE OUT     OUT: FILE signed in clear text (apt's
#                                      InRelease)
set -euo pipefail

die() { echo "openpgp.sh: $*" >&2; exit 2; }

key=${JETZT_GPG_KEY-}
if [ "${1-}" = --enabled ]; then
  [ -n "$key" ] || exit 1
  command -v gpg >/dev/null || die "JETZT_GPG_KEY=$key: gpg is missing (Debian package gnupg)"
  gpg --batch --list-secret-keys --with-colons -- "$key" 2>/dev/null | grep -q '^sec:' ||
    die "JETZT_GPG_KEY=$key: no such secret key in ${GNUPGHOME:-~/.gnupg}"
  # A key whose every part is expired or revoked cannot sign.
  gpg --batch --list-secret-keys --with-colons -- "$key" 2>/dev/null |
    awk -F: '($1 == "sec" || $1 == "ssb") && $12 ~ /s/ && $2 !~ /[erd]/ {found = 1} END {exit !found}' ||
    die "JETZT_GPG_KEY=$key: the key cannot sign (expired, revoked or no signing part)"
  exit 0
fi
[ -n "$key" ] || die "JETZT_GPG_KEY unset: the key that signs, a key id or user id, is needed"
epoch=${SOURCE_DATE_EPOCH-}
[[ "$epoch" =~ ^[0-9]+$ ]] || die "SOURCE_DATE_EPOCH='$epoch': the signing time, a number, is needed"

# The signing time is the release's; a key made after it signs all the same
# (gpgv then refuses the signature: make release keys before their first
# release's time). Comments and the version are left out of the armour.
gpg_at_epoch() {
  gpg --batch --no-tty --yes --faked-system-time "$epoch!" --ignore-time-conflict \
    --no-emit-version --no-comments --digest-algo SHA512 --local-user "$key" "$@" 2>"$log" ||
    { cat "$log" >&2; die "gpg $*: failed"; }
}
log=$(mktemp)
trap 'rm -f "$log"' EXIT
case "${1-}" in
  public-key)
    [ $# = 2 ] && [ -d "$2" ] || die "public-key DIR: DIR must be a folder"
    gpg --batch --export --export-options export-minimal -- "$key" >"$2/jetzt-archive-keyring.gpg.new" 2>"$log" &&
      [ -s "$2/jetzt-archive-keyring.gpg.new" ] || { cat "$log" >&2; die "exporting $key failed"; }
    mv -f "$2/jetzt-archive-keyring.gpg.new" "$2/jetzt-archive-keyring.gpg" ;;
  detach)
    [ $# = 3 ] || die "usage: openpgp.sh detach FILE OUT"
    gpg_at_epoch --armor --output "$3" --detach-sign -- "$2" ;;
  clear)
    [ $# = 3 ] || die "usage: openpgp.sh clear FILE OUT"
    gpg_at_epoch --output "$3" --clearsign -- "$2" ;;
  *) die "usage: openpgp.sh --enabled | public-key DIR | detach FILE OUT | clear FILE OUT" ;;
esac
