#!/usr/bin/env bash
# Builds the release artifacts of this source folder and writes them, with
# their SHA256SUMS, into one folder:
#   linux    jetzt_VERSION-1_amd64.deb
#   arm      jetzt_VERSION-1_arm64.deb, jetzt_VERSION-1_armhf.deb
#   windows  jetzt-VERSION-windows.zip (both programs)
#   msi      jetzt-VERSION-windows-x86.msi, jetzt-VERSION-windows-x64.msi
# and, of what was built, the bills of materials (SPDX and CycloneDX), the
# winget and Scoop manifests (packaging/release_metadata.py) and SHA256SUMS
# of every other file.
# Each preset is built in build/dist/PRESET with its tests off, apart
# from the builds that the tests use. Package times come from
# SOURCE_DATE_EPOCH, or else from the last commit; file modes from umask
# 022; local times are UTC.
# Given a signing identity (packaging/windows/sign.sh: JETZT_SIGN_PKCS12, or
# JETZT_SIGN_CERT and JETZT_SIGN_KEY; JETZT_SIGN_PASSWORD), both programs
# and both installers are signed, at SOURCE_DATE_EPOCH; without one they are
# not, and the script says so. The manifests' addresses start with
# JETZT_RELEASE_URL (default: the build's JETZT_WEBSITE/releases/VERSION).
# With JETZT_SIGN_TIMESTAMP_URL each signature carries a time stamp of that
# server. Every release holds the source archive jetzt-VERSION.tar.gz of the
# commit (packaging/source_archive.sh); given an OpenPGP key (JETZT_GPG_KEY,
# packaging/openpgp.sh) also SHA256SUMS.asc, the public key
# jetzt-archive-keyring.gpg and a signed apt repository of the Debian
# packages in apt/ (packaging/apt_repository.sh).
# Usage: tools/release.sh [-o DIR] [GROUP...]   (default: out/, all groups)
set -euo pipefail
# Files and folders that CPack and the install make take their modes from
# the umask, and a zip entry's DOS time is local time: one umask and one
# time zone for every release.
umask 022
export TZ=UTC
cd "$(dirname "$0")/.."
root=$PWD
out=$root/out
if [ "${1-}" = -o ]; then out=$(realpath -m "$2"); shift 2; fi
groups=("$@")
[ "${#groups[@]}" -gt 0 ] || groups=(linux arm windows msi)
releases=$root/build/dist
if [ -z "${SOURCE_DATE_EPOCH-}" ]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct) ||
    { echo "release.sh: SOURCE_DATE_EPOCH unset and no git commit found" >&2; exit 1; }
fi
export SOURCE_DATE_EPOCH
signed=yes
packaging/windows/sign.sh --enabled || { [ $? = 1 ] && signed=no; } || exit 1
source_and_key_settings() {  # the source's commit and the OpenPGP key, checked before anything is built
  git rev-parse --verify -q HEAD >/dev/null ||
    { echo "release.sh: $root: no git commit, which the source archive is made of" >&2; exit 1; }
  openpgp=yes
  packaging/openpgp.sh --enabled || { [ $? = 1 ] && openpgp=no; } || exit 1
}
source_and_key_settings

build() {  # build PRESET: configure and build it, tests off
  cmake --preset "$1" -B "$releases/$1" -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$releases/$1" -j"$(nproc)" >/dev/null
}
cache() {  # cache PRESET NAME: a setting of the preset's build
  sed -n "s/^$2:[A-Z]*=//p" "$releases/$1/CMakeCache.txt"
}
cpack_setting() {  # cpack_setting PRESET NAME: a setting of its packages
  sed -n "s/^set($2 \"\(.*\)\")$/\1/p" "$releases/$1/CPackConfig.cmake"
}
# What the release's bills of materials and manifests are made from.
meta=$releases/metadata
parts_of() {  # parts_of FILE PRESET...: the tool chain's parts in FILE
  local preset
  for preset in "${@:2}"; do
    packaging/third_party.sh parts "$(cache "$preset" JETZT_CXX_COMPILER)" | sed "s|^|$1\t|" >>"$meta/parts"
  done
}
settings_of() {  # settings_of PRESET: version, addresses and vendor, once
  [ ! -s "$meta/settings" ] || return 0
  local version website
  version=$(cpack_setting "$1" CPACK_PACKAGE_VERSION)
  website=$(cache "$1" JETZT_WEBSITE)
  printf '%s\n' "version=$version" "website=$website" "vendor=$(cpack_setting "$1" CPACK_PACKAGE_VENDOR)" \
    "url=${JETZT_RELEASE_URL:-$website/releases/$version}" "epoch=$SOURCE_DATE_EPOCH" >"$meta/settings"
}
deb() {  # deb PRESET: its Debian package into $out
  build "$1"
  rm -f "$releases/$1"/jetzt_*.deb
  (cd "$releases/$1" && cpack >/dev/null)
  cp "$releases/$1"/jetzt_*.deb "$out/"
  parts_of "$(basename "$releases/$1"/jetzt_*.deb)" "$1"
  settings_of "$1"
}

rm -rf "$out" "$meta"
mkdir -p "$out" "$meta"
touch "$meta/parts" "$meta/installers"
for group in "${groups[@]}"; do
  case "$group" in
    linux) deb release ;;
    arm) deb linux-arm64; deb linux-armhf ;;
    windows)
      build windows-x86
      build windows-x64
      rm -rf "$releases/windows-zip"
      JETZT_WINDOWS_BUILDS=$releases cpack --config packaging/windows/zip.cmake \
        -B "$releases/windows-zip" >/dev/null
      cp "$releases"/windows-zip/jetzt-*-windows.zip "$out/"
      parts_of "$(basename "$releases"/windows-zip/jetzt-*-windows.zip)" windows-x86 windows-x64
      settings_of windows-x64 ;;
    msi)
      for preset in windows-x86 windows-x64; do
        build "$preset"
        version=$(cpack_setting "$preset" CPACK_PACKAGE_VERSION)
        packaging/windows/msi.sh "$releases/$preset" "$out/jetzt-$version-$preset.msi"
        parts_of "jetzt-$version-$preset.msi" "$preset"
        settings_of "$preset"
        wxs=$releases/$preset/generated/jetzt.wxs
        printf '%s\t%s\t%s\t%s\n' "jetzt-$version-$preset.msi" "${preset#windows-}" \
          "$(sed -n 's/.*<Product Id="\([^"]*\)".*/\1/p' "$wxs")" \
          "$(sed -n 's/.* UpgradeCode="\([^"]*\)".*/\1/p' "$wxs")" >>"$meta/installers"
      done ;;
    *) echo "release.sh: unknown group $group (linux, arm, windows, msi)" >&2; exit 2 ;;
  esac
done
packaging/source_archive.sh "$out" "$(sed -n 's/^version=//p' "$meta/settings")"
[ "$openpgp" = no ] || { packaging/openpgp.sh public-key "$out" && packaging/apt_repository.sh "$out" "$out/apt"; }
python3 packaging/release_metadata.py "$out" "$meta/settings" "$meta/parts" "$meta/installers"
(cd "$out" && find . -maxdepth 1 -type f ! -name SHA256SUMS -printf '%P\n' | LC_ALL=C sort |
  xargs sha256sum -- >SHA256SUMS)
[ "$openpgp" = no ] || packaging/openpgp.sh detach "$out/SHA256SUMS" "$out/SHA256SUMS.asc"
echo "release artifacts in $out:"
cat "$out/SHA256SUMS"
if [ "$signed" = no ]; then
  echo "not signed: no signing identity (JETZT_SIGN_PKCS12, or JETZT_SIGN_CERT and JETZT_SIGN_KEY)"
elif [ -z "${JETZT_SIGN_TIMESTAMP_URL-}" ]; then
  echo "no time stamps: no time-stamp server (JETZT_SIGN_TIMESTAMP_URL); the signatures hold while the certificate is valid"
fi
if [ "$openpgp" = no ]; then
  echo "no SHA256SUMS.asc and no apt repository: no OpenPGP key (JETZT_GPG_KEY)"
fi
