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
# Every argument and setting is checked before anything is built or
# written; a refusal is one line, status 2. The release folder (-o, taken
# from the caller's folder) must be new, empty, or hold an earlier release
# of this script, whose files alone it replaces (tools/release_folder.py;
# its record is .jetzt-release/files): every writer writes into the staging
# folder $stage, and the finished release is moved in at the end,
# SHA256SUMS last.
# Each preset is built in build/dist/PRESET with its tests off, apart
# from the builds that the tests use. Package times come from
# SOURCE_DATE_EPOCH (seconds, 315532800 to 4294967295: the ZIP's 1980 to
# the PE header's 2106), or else from the last commit; file modes from
# umask 022; local times are UTC. The build and its jobs:
# CMAKE_BUILD_PARALLEL_LEVEL (default: the number of cores).
# Given a signing identity (packaging/windows/sign.sh: JETZT_SIGN_PKCS12, or
# JETZT_SIGN_CERT and JETZT_SIGN_KEY; JETZT_SIGN_PASSWORD), both programs
# and both installers are signed, at SOURCE_DATE_EPOCH; without one they are
# not, and the script says so. The published addresses: JETZT_CONTACT_EMAIL
# (the maintainer's e-mail), JETZT_WEBSITE (the home page, also the
# installers' link in Apps and Features), JETZT_RELEASE_URL (where the
# files are downloaded from; default: JETZT_WEBSITE/releases/VERSION); each
# one left at its built-in example is named before the build.
# With JETZT_SIGN_TIMESTAMP_URL each signature carries a time stamp of that
# server. Every release holds the source archive jetzt-VERSION.tar.gz of the
# commit (packaging/source_archive.sh); given an OpenPGP key (JETZT_GPG_KEY,
# packaging/openpgp.sh) also SHA256SUMS.asc, the public key
# jetzt-archive-keyring.gpg and a signed apt repository of the Debian
# packages in apt/ (packaging/apt_repository.sh).
# Usage: tools/release.sh [-o DIR] [GROUP...]   (default: out/ of the
#                                               checkout, all groups)
#        tools/release.sh --check [-o DIR] [GROUP...]
#                               the checks and the notes on the addresses
#                               alone; builds and writes nothing
set -euo pipefail
# Files and folders that CPack and the install make take their modes from
# the umask, and the tools that write a date (the installers' clock, gpg)
# read the time zone: one umask and one time zone for every release.
umask 022
export TZ=UTC
die() { echo "release.sh: $*" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd -P)
all_groups=(linux arm windows msi)

# The arguments; -o is resolved here, in the caller's folder.
out=$root/out
check_only=no
groups=()
while [ $# -gt 0 ]; do
  case "$1" in
    -o)
      [ $# -ge 2 ] && [ -n "$2" ] || die "-o needs a folder: -o DIR"
      out=$(realpath -m -- "$2")
      shift 2 ;;
    --check) check_only=yes; shift ;;
    -h | --help) sed -n 's/^# \{0,1\}//; /^Usage:/,/^set /p' "$0" | sed '$d'; exit 0 ;;
    -*) die "unknown option $1: the options are -o DIR and --check" ;;
    *)
      [[ " ${all_groups[*]} " == *" $1 "* ]] ||
        die "unknown group $1: a GROUP is one of ${all_groups[*]}"
      [[ " ${groups[*]-} " == *" $1 "* ]] || groups+=("$1")
      shift ;;
  esac
done
[ "${#groups[@]}" -gt 0 ] || groups=("${all_groups[@]}")
cd "$root"
releases=$root/build/dist

# SOURCE_DATE_EPOCH: every format of the release must hold it.
# Unset, it is the time of the last commit of this checkout (not of a
# repository that holds a copy of the source).
if [ -z "${SOURCE_DATE_EPOCH+set}" ]; then
  [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$root" ] &&
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null) ||
    die "SOURCE_DATE_EPOCH unset and the source is no git checkout: set SOURCE_DATE_EPOCH to the release time in seconds"
fi
[[ "$SOURCE_DATE_EPOCH" =~ ^[1-9][0-9]{0,9}$ ]] && [ "$SOURCE_DATE_EPOCH" -ge 315532800 ] &&
  [ "$SOURCE_DATE_EPOCH" -le 4294967295 ] ||
  die "SOURCE_DATE_EPOCH='$SOURCE_DATE_EPOCH': must be whole seconds since 1970 from 315532800 (1980-01-01, the ZIP's first) to 4294967295 (2106-02-07 06:28:15 UTC, the PE header's last)"
export SOURCE_DATE_EPOCH

# The signing identity: none, or whole, with its files there.
signed=yes
packaging/windows/sign.sh --enabled || { [ $? = 1 ] && signed=no; } || exit 2
if [ "$signed" = yes ] && ! command -v osslsigncode >/dev/null; then
  die "a signing identity is given, but osslsigncode is missing: install the Debian package osslsigncode"
fi
# The source archive is made of this checkout's last commit; an OpenPGP
# key, where one is named, must be there and able to sign.
[ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$root" ] && git rev-parse --verify -q HEAD >/dev/null ||
  die "$root: no git checkout with a commit, which the source archive is made of"
openpgp=yes
packaging/openpgp.sh --enabled || { [ $? = 1 ] && openpgp=no; } || exit 2
# The number of build jobs, $jobs, as the test stages take it.
. tools/ci/jobs.sh

# The release folder.
python3 tools/release_folder.py check "$out" "$root" "$releases" || exit 2

# The published addresses still at their built-in examples (example.org).
[ -n "${JETZT_CONTACT_EMAIL-}" ] ||
  echo "release.sh: the maintainer's e-mail address (packages, program header) is the built-in example: set JETZT_CONTACT_EMAIL=ADDRESS"
[ -n "${JETZT_WEBSITE-}" ] ||
  echo "release.sh: the home page (packages, program header, bills, manifests) is the built-in example: set JETZT_WEBSITE=URL"
if [ -z "${JETZT_WEBSITE-}" ] && [[ " ${groups[*]} " == *" msi "* ]]; then
  echo "release.sh: the installers' link in Apps and Features is the built-in example: set JETZT_WEBSITE=URL"
fi
[ -n "${JETZT_RELEASE_URL-}${JETZT_WEBSITE-}" ] ||
  echo "release.sh: the download addresses (bills, manifests) are the built-in example: set JETZT_RELEASE_URL=URL of the folder the files are downloaded from"
if [ "$check_only" = yes ]; then
  echo "release.sh: the settings and the release folder $out are usable; nothing built"
  exit 0
fi

# From here on the disk is written. Every writer writes the release's files
# into $stage, a folder inside the release folder's own .jetzt-release (one
# file system: each file is moved in by a rename), which goes on any exit.
made_out=no
[ -d "$out" ] || made_out=yes
mkdir -p "$out/.jetzt-release"
stage=$(mktemp -d "$out/.jetzt-release/staging.XXXXXX")
cleanup() {
  rm -rf "$stage"
  rmdir "$out/.jetzt-release" 2>/dev/null || true
  [ "$made_out" = no ] || rmdir "$out" 2>/dev/null || true
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

# The addresses the build publishes: those given, else the build's defaults.
address_settings=()
for name in JETZT_CONTACT_EMAIL JETZT_WEBSITE; do
  if [ -n "${!name-}" ]; then address_settings+=("-D$name=${!name}"); else address_settings+=("-U$name"); fi
done
build() {  # build PRESET: configure and build it, tests off; $built is the last one
  built=$1
  cmake --preset "$1" -B "$releases/$1" -DBUILD_TESTING=OFF "${address_settings[@]}" >/dev/null
  cmake --build "$releases/$1" -j"$jobs" >/dev/null
}
cpack_setting() {  # cpack_setting PRESET NAME: a setting of its packages
  sed -n "s/^set($2 \"\(.*\)\")$/\1/p" "$releases/$1/CPackConfig.cmake"
}
deb() {  # deb PRESET: its Debian package into $stage
  build "$1"
  rm -f "$releases/$1"/jetzt_*.deb
  (cd "$releases/$1" && cpack >/dev/null)
  cp "$releases/$1"/jetzt_*.deb "$stage/"
}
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
      cp "$releases"/windows-zip/jetzt-*-windows.zip "$stage/" ;;
    msi)
      for preset in windows-x86 windows-x64; do
        build "$preset"
        version=$(cpack_setting "$preset" CPACK_PACKAGE_VERSION)
        packaging/windows/msi.sh "$releases/$preset" "$stage/jetzt-$version-$preset.msi"
      done ;;
  esac
done
packaging/source_archive.sh "$stage" "$(cpack_setting "$built" CPACK_PACKAGE_VERSION)"
[ "$openpgp" = no ] || { packaging/openpgp.sh public-key "$stage" && packaging/apt_repository.sh "$stage" "$stage/apt"; }
# The bills of materials and manifests of what is in $stage (packaging/release).
python3 -B packaging/release "$stage" "$releases"
(cd "$stage" && find . -maxdepth 1 -type f ! -name SHA256SUMS -printf '%P\n' | LC_ALL=C sort |
  xargs sha256sum -- >SHA256SUMS)
[ "$openpgp" = no ] || packaging/openpgp.sh detach "$stage/SHA256SUMS" "$stage/SHA256SUMS.asc"

# The finished release into the release folder, SHA256SUMS last.
python3 tools/release_folder.py publish "$stage" "$out"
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
