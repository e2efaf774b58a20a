#!/usr/bin/env bash
# Builds the release artifacts of this source folder and writes them, with
# their SHA256SUMS, into one folder:
#   linux    jetzt_VERSION-1_amd64.deb
#   arm      jetzt_VERSION-1_arm64.deb, jetzt_VERSION-1_armhf.deb
#   windows  jetzt-VERSION-windows.zip (both programs)
#   msi      jetzt-VERSION-windows-x86.msi, jetzt-VERSION-windows-x64.msi
# and, of what was built, the bills of materials (SPDX and CycloneDX), the
# winget and Scoop manifests (packaging/release) and SHA256SUMS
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
deb() {  # deb PRESET: its Debian package into $out
  build "$1"
  rm -f "$releases/$1"/jetzt_*.deb
  (cd "$releases/$1" && cpack >/dev/null)
  cp "$releases/$1"/jetzt_*.deb "$out/"
}

rm -rf "$out"
mkdir -p "$out"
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
      cp "$releases"/windows-zip/jetzt-*-windows.zip "$out/" ;;
    msi)
      for preset in windows-x86 windows-x64; do
        build "$preset"
        version=$(cpack_setting "$preset" CPACK_PACKAGE_VERSION)
        packaging/windows/msi.sh "$releases/$preset" "$out/jetzt-$version-$preset.msi"
      done ;;
    *) echo "release.sh: unknown group $group (linux, arm, windows, msi)" >&2; exit 2 ;;
  esac
done
# The bills of materials and manifests of what is in $out (packaging/release).
python3 -B packaging/release "$out" "$releases"
(cd "$out" && find . -maxdepth 1 -type f ! -name SHA256SUMS -printf '%P\n' | LC_ALL=C sort |
  xargs sha256sum -- >SHA256SUMS)
echo "release artifacts in $out:"
cat "$out/SHA256SUMS"
if [ "$signed" = no ]; then
  echo "not signed: no signing identity (JETZT_SIGN_PKCS12, or JETZT_SIGN_CERT and JETZT_SIGN_KEY)"
fi
