#!/usr/bin/env bash
# Signs Windows files (jetzt.exe, the installers) in place with an
# Authenticode signature, SHA-256, made by osslsigncode, when a signing
# identity is given in the environment:
#   JETZT_SIGN_PKCS12=FILE              a PKCS#12 file: key and certificates
#   or JETZT_SIGN_CERT=FILE JETZT_SIGN_KEY=FILE
#                                       the certificate (chain) and its key, PEM
#   JETZT_SIGN_PASSWORD                 the password of the PKCS#12 file or of
#                                       the key, where it has one
#   JETZT_SIGN_TIMESTAMP_URL            an RFC 3161 time-stamp server, http(s)
#                                       (optional): each signature carries its
#                                       time stamp, and stays valid after the
#                                       certificate expires
#   JETZT_SIGN_WEBSITE                  the address each signature names beside
#                                       the program's name (the callers set it
#                                       to the build's JETZT_WEBSITE)
# The signing time is SOURCE_DATE_EPOCH. Without a time-stamp server one file
# signed twice with one key is the same bytes; a server's answer differs
# from one run to the next. An installer's signature covers its extended
# metadata too (MsiDigitalSignatureEx).
# Usage: sign.sh --enabled     status 0 when an identity is given, 1 when
#                              none is, 2 when it is given by halves or the
#                              time-stamp server is no http(s) address
#        sign.sh FILE...       signs each FILE in place
set -euo pipefail

die() { echo "sign.sh: $*" >&2; exit 2; }

identity() {  # the osslsigncode options of the identity; status 1 when none
  if [ -n "${JETZT_SIGN_PKCS12-}" ]; then
    [ -z "${JETZT_SIGN_CERT-}${JETZT_SIGN_KEY-}" ] ||
      die "JETZT_SIGN_PKCS12 and JETZT_SIGN_CERT/JETZT_SIGN_KEY: give one identity"
    [ -r "$JETZT_SIGN_PKCS12" ] || die "JETZT_SIGN_PKCS12=$JETZT_SIGN_PKCS12: no such file"
    options=(-pkcs12 "$JETZT_SIGN_PKCS12")
  elif [ -n "${JETZT_SIGN_CERT-}${JETZT_SIGN_KEY-}" ]; then
    [ -n "${JETZT_SIGN_CERT-}" ] && [ -n "${JETZT_SIGN_KEY-}" ] ||
      die "JETZT_SIGN_CERT and JETZT_SIGN_KEY go together"
    [ -r "$JETZT_SIGN_CERT" ] || die "JETZT_SIGN_CERT=$JETZT_SIGN_CERT: no such file"
    [ -r "$JETZT_SIGN_KEY" ] || die "JETZT_SIGN_KEY=$JETZT_SIGN_KEY: no such file"
    options=(-certs "$JETZT_SIGN_CERT" -key "$JETZT_SIGN_KEY")
  else
    [ -z "${JETZT_SIGN_TIMESTAMP_URL-}" ] ||
      die "JETZT_SIGN_TIMESTAMP_URL=$JETZT_SIGN_TIMESTAMP_URL: a time stamp needs a signing identity too"
    return 1
  fi
  if [ -n "${JETZT_SIGN_TIMESTAMP_URL-}" ]; then
    [[ "$JETZT_SIGN_TIMESTAMP_URL" =~ ^https?://[^/[:space:]]+[^[:space:]]*$ ]] ||
      die "JETZT_SIGN_TIMESTAMP_URL=$JETZT_SIGN_TIMESTAMP_URL: must be an http:// or https:// address"
    options+=(-ts "$JETZT_SIGN_TIMESTAMP_URL")
  fi
}

options=()
if [ "${1-}" = --enabled ]; then
  identity || exit 1
  exit 0
fi
[ $# -gt 0 ] || die "usage: sign.sh --enabled | sign.sh FILE..."
identity || die "no signing identity: set JETZT_SIGN_PKCS12 or JETZT_SIGN_CERT and JETZT_SIGN_KEY"
command -v osslsigncode >/dev/null || die "osslsigncode is missing (Debian package osslsigncode)"
epoch=${SOURCE_DATE_EPOCH-}
[[ "$epoch" =~ ^[0-9]+$ ]] || die "SOURCE_DATE_EPOCH='$epoch': the signing time, a number, is needed"
website=${JETZT_SIGN_WEBSITE-}
[[ "$website" =~ ^https?:// ]] ||
  die "JETZT_SIGN_WEBSITE='$website': the address the signatures name, an http(s) address, is needed"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The password from a file that only this user reads, not on the command line.
password=()
if [ -n "${JETZT_SIGN_PASSWORD-}" ]; then
  (umask 077 && printf '%s' "$JETZT_SIGN_PASSWORD" >"$scratch/password")
  password=(-readpass "$scratch/password")
fi
for file in "$@"; do
  # osslsigncode writes a new file only.
  rm -f "$scratch/signed"
  extended=()
  case "$file" in *.msi | *.MSI) extended=(-add-msi-dse) ;; esac
  osslsigncode sign "${options[@]}" "${password[@]}" -h sha256 -n jetzt -i "$website" -time "$epoch" \
    "${extended[@]}" -in "$file" -out "$scratch/signed" >"$scratch/log" 2>&1 ||
    { cat "$scratch/log" >&2; die "signing $file failed"; }
  chmod --reference="$file" "$scratch/signed"
  mv -f "$scratch/signed" "$file"
done
