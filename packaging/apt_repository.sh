#!/usr/bin/env bash
# Makes a signed apt repository of the Debian packages in one folder:
#   REPO/pool/main/j/jetzt/jetzt_VERSION_ARCH.deb    copies of the packages
#   REPO/dists/stable/main/binary-ARCH/Packages(.gz) one per architecture
#   REPO/dists/stable/Release, InRelease, Release.gpg
# Packages and Release come from apt-ftparchive (apt-utils); Release and
# its signatures (packaging/openpgp.sh, the key of JETZT_GPG_KEY) take their
# date from SOURCE_DATE_EPOCH, so the same packages and key give the same
# repository. Published at a fixed address and replaced by each release, it
# is what a user's apt takes updates from:
#   deb [signed-by=/usr/share/keyrings/jetzt-archive-keyring.gpg] ADDRESS stable main
# A folder with no .deb gives no repository (nothing written). REPO must be
# new or empty.
# Usage: apt_repository.sh DEB_DIR REPO
set -euo pipefail

die() { echo "apt_repository.sh: $*" >&2; exit 2; }
[ $# = 2 ] || die "usage: apt_repository.sh DEB_DIR REPO"
debs=$1 repo=$2
epoch=${SOURCE_DATE_EPOCH-}
[[ "$epoch" =~ ^[0-9]+$ ]] || die "SOURCE_DATE_EPOCH='$epoch': the repository's date, a number, is needed"
command -v apt-ftparchive >/dev/null || die "apt-ftparchive is missing (Debian package apt-utils)"
openpgp=$(cd "$(dirname "$0")" && pwd)/openpgp.sh
suite=stable component=main pool=pool/main/j/jetzt

shopt -s nullglob
packages=("$debs"/*.deb)
[ "${#packages[@]}" -gt 0 ] || exit 0
[ ! -e "$repo" ] || [ -z "$(ls -A "$repo")" ] || die "$repo: must be a new or empty folder"
mkdir -p "$repo/$pool"
cp -- "${packages[@]}" "$repo/$pool/"
touch -d "@$epoch" "$repo/$pool"/*.deb
cd "$repo"
architectures=$(for deb in "$pool"/*.deb; do dpkg-deb -f "$deb" Architecture; done | LC_ALL=C sort -u | paste -sd ' ')
for arch in $architectures; do
  dir=dists/$suite/$component/binary-$arch
  mkdir -p "$dir"
  # One package file at a time, in the order of their names: the stanzas
  # do not follow the file system's order of listing a folder.
  for deb in "$pool"/*_"$arch".deb; do
    apt-ftparchive packages "$deb"
  done >"$dir/Packages"
  gzip -9n <"$dir/Packages" >"$dir/Packages.gz"
done
# Release lists each index by its path under dists/SUITE with its hashes.
apt-ftparchive \
  -o APT::FTPArchive::Release::Origin=jetzt \
  -o APT::FTPArchive::Release::Label=jetzt \
  -o APT::FTPArchive::Release::Suite="$suite" \
  -o APT::FTPArchive::Release::Codename="$suite" \
  -o APT::FTPArchive::Release::Architectures="$architectures" \
  -o APT::FTPArchive::Release::Components="$component" \
  -o APT::FTPArchive::Release::Description="jetzt: Datum und Uhrzeit auf der Konsole" \
  -o APT::FTPArchive::Release::Date="$(LC_ALL=C TZ=UTC date -R -d "@$epoch")" \
  release "dists/$suite" >"dists/$suite/Release.new"
mv -f "dists/$suite/Release.new" "dists/$suite/Release"
"$openpgp" clear "dists/$suite/Release" "dists/$suite/InRelease"
"$openpgp" detach "dists/$suite/Release" "dists/$suite/Release.gpg"
find . -exec touch -h -d "@$epoch" {} +
