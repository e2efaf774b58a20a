#!/usr/bin/env bash
# Builds the release artifacts of this source folder and writes them, with
# their SHA256SUMS, into one folder:
#   linux    jetzt_VERSION-1_amd64.deb
#   arm      jetzt_VERSION-1_arm64.deb, jetzt_VERSION-1_armhf.deb
#   windows  jetzt-VERSION-windows.zip (both programs)
#   msi      jetzt-VERSION-windows-x86.msi, jetzt-VERSION-windows-x64.msi
# Each preset is built in build/dist/PRESET with its tests off, apart
# from the builds that the tests use. Package times come from
# SOURCE_DATE_EPOCH, or else from the last commit; file modes from umask
# 022; local times are UTC.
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

build() {  # build PRESET: configure and build it, tests off
  cmake --preset "$1" -B "$releases/$1" -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$releases/$1" -j"$(nproc)" >/dev/null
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
        version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$releases/$preset/CPackConfig.cmake")
        packaging/windows/msi.sh "$releases/$preset" "$out/jetzt-$version-$preset.msi"
      done ;;
    *) echo "release.sh: unknown group $group (linux, arm, windows, msi)" >&2; exit 2 ;;
  esac
done
(cd "$out" && find . -maxdepth 1 -type f ! -name SHA256SUMS -printf '%P\n' | LC_ALL=C sort |
  xargs sha256sum -- >SHA256SUMS)
echo "release artifacts in $out:"
cat "$out/SHA256SUMS"
