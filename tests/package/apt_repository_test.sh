#!/usr/bin/env bash
# The apt repository of a release (RELEASE/apt, packaging/apt_repository.sh)
# as a user's apt takes it, with a sources list and apt state of this
# test's own (the machine's lists stay as they are) and the release's key
# file as signed-by:
# - apt-get update takes it; apt-get install jetzt installs a program that
#   runs; apt-get purge leaves no file of the package and no dpkg record;
# - apt-get update refuses a Packages file changed by one byte, and the
#   repository signed by another key;
# - a repository of an earlier version (the same package re-versioned
#   1.00-1 with dpkg-deb), installed, then replaced by the release's at
#   the same address: apt-get upgrade takes the release's version.
# It installs into the machine's dpkg state, so it runs as root only (else
# status 77), refuses to start when a package jetzt is installed, and
# purges jetzt whatever way it ends. GNUPG_HOME and KEY, the release's key,
# sign the earlier version's repository (a copy of the home is used).
# The repository made again from the release's packages is the same bytes.
# Usage: apt_repository_test.sh RELEASE GNUPG_HOME KEY
set -u
release=$1 home=$2 key=$3
if [ "$(id -u)" != 0 ]; then
  echo "SKIPPED: installing from the repository needs root"
  exit 77
fi
. "$(dirname "${BASH_SOURCE[0]}")/../e2e/opening.sh"
need_command apt-get apt
need_command apt-ftparchive apt-utils
need_command dpkg-deb dpkg
need_command gpg gnupg
need_made "tools/release.sh -o $release, given JETZT_GPG_KEY" "$release/apt/dists/stable/InRelease"
begin
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
. "$here/throwaway_signers.sh"
keyring=$release/jetzt-archive-keyring.gpg
arch=$(dpkg --print-architecture)
deb=$(echo "$release"/jetzt_*_"$arch".deb)
[ -f "$deb" ] || { fail "no Debian package of $arch in $release"; expect_summary; }
version=$(dpkg-deb -f "$deb" Version)

dpkg -s jetzt >/dev/null 2>&1 && { echo "FAIL: a package jetzt is installed already"; exit 1; }
purge() { dpkg --purge jetzt >/dev/null 2>&1 || true; }
at_exit purge

# apt_get REPO ARGUMENT...: apt-get with the one source REPO and state of
# its own (lists and cache kept per run of update in $work/state).
apt_get() {
  local repo=$1
  echo "deb [signed-by=$keyring] file:$repo stable main" >"$work/sources.list"
  mkdir -p "$work/state/lists/partial" "$work/state/cache/archives/partial" "$work/state/log"
  DEBIAN_FRONTEND=noninteractive apt-get -q -o Dir::Etc::SourceList="$work/sources.list" \
    -o Dir::Etc::SourceParts=/nonexistent -o Dir::State::Lists="$work/state/lists" \
    -o Dir::Cache="$work/state/cache" -o Dir::State::extended_states="$work/state/extended_states" \
    -o Dir::Log="$work/state/log" -o APT::Sandbox::User=root -o DPkg::Lock::Timeout=300 "${@:2}"
}
fresh_state() { rm -rf "$work/state"; }

# --- The same packages and key give the same repository ------------------------------------
cp -r "$home" "$work/release-key"
rm -f "$work/release-key"/S.*
openpgp_home_used "$work/release-key"
mkdir "$work/debs"
cp "$release"/*.deb "$work/debs/"
GNUPGHOME=$work/release-key JETZT_GPG_KEY=$key SOURCE_DATE_EPOCH=$(date -r "$release/apt/dists/stable/Release" +%s) \
  "$root/packaging/apt_repository.sh" "$work/debs" "$work/again" || fail "making the repository again"
diff -r "$release/apt" "$work/again" >"$work/diff" 2>&1 || { fail "the repository made again differs:"; head "$work/diff"; }

# --- Install, run, purge --------------------------------------------------------------------
fresh_state
apt_get "$release/apt" update >"$work/update" 2>&1 || { fail "apt-get update:"; cat "$work/update"; }
apt_get "$release/apt" install -y jetzt >"$work/install" 2>&1 || { fail "apt-get install jetzt:"; cat "$work/install"; }
[ "$(dpkg-query -W -f '${Version}' jetzt 2>/dev/null)" = "$version" ] || fail "jetzt $version is not installed"
/usr/bin/jetzt >"$work/out" 2>&1 || fail "the installed jetzt failed: $(cat "$work/out")"
grep -q '^Datum: ' "$work/out" || fail "the installed jetzt printed: $(cat -A "$work/out")"
dpkg-query -L jetzt >"$work/files" 2>/dev/null
apt_get "$release/apt" purge -y jetzt >"$work/purge" 2>&1 || { fail "apt-get purge jetzt:"; cat "$work/purge"; }
while read -r path; do
  # The folders it shares with other packages stay.
  [ -d "$path" ] && [ ! -L "$path" ] && [ "$path" != /usr/share/doc/jetzt ] && continue
  [ ! -e "$path" ] && [ ! -L "$path" ] || fail "apt-get purge left $path"
done <"$work/files"
[ ! -e /usr/share/doc/jetzt ] || fail "apt-get purge left /usr/share/doc/jetzt"
dpkg-query -W jetzt >/dev/null 2>&1 && fail "dpkg still knows jetzt after the purge: $(dpkg -l jetzt | tail -n 1)"

# --- Refusals -------------------------------------------------------------------------------
one_byte_changed() {  # the first line of each Packages file ends in another letter
  local packages
  for packages in "$1"/dists/stable/main/binary-*/Packages; do
    sed -i '1s/.$/X/' "$packages"
    gzip -9n <"$packages" >"$packages.gz"
  done
}
other_key() {  # Release signed again by a key other than the release's
  openpgp_key "$work/other" "someone else" || return 1
  rm -f "$1/dists/stable/InRelease" "$1/dists/stable/Release.gpg"
  (export GNUPGHOME=$work/other JETZT_GPG_KEY="someone else" SOURCE_DATE_EPOCH=1700000000
   "$root/packaging/openpgp.sh" clear "$1/dists/stable/Release" "$1/dists/stable/InRelease" &&
   "$root/packaging/openpgp.sh" detach "$1/dists/stable/Release" "$1/dists/stable/Release.gpg")
}
# case | what apt-get update must say
refusals=(
  "one_byte_changed|Hash Sum mismatch"
  "other_key|is not signed"
)
for entry in "${refusals[@]}"; do
  IFS='|' read -r change message <<<"$entry"
  rm -rf "$work/changed"
  cp -r "$release/apt" "$work/changed"
  "$change" "$work/changed" || { fail "$change: making the repository"; continue; }
  fresh_state
  status=0
  apt_get "$work/changed" update >"$work/update" 2>&1 || status=$?
  [ "$status" = 100 ] || fail "$change: apt-get update ended with $status, not 100"
  grep -qF "$message" "$work/update" || { fail "$change: apt-get update does not say '$message':"; cat "$work/update"; }
  apt_get "$work/changed" install -y jetzt >"$work/install" 2>&1 && fail "$change: apt-get install jetzt succeeded"
done

# --- An earlier version, then this one ------------------------------------------------------
earlier=1.00-1
mkdir "$work/earlier" "$work/earlier-deb"
dpkg-deb -R "$deb" "$work/earlier-deb/tree"
sed -i "s/^Version: .*/Version: $earlier/" "$work/earlier-deb/tree/DEBIAN/control"
dpkg-deb --root-owner-group -b "$work/earlier-deb/tree" "$work/earlier/jetzt_${earlier}_$arch.deb" >/dev/null ||
  fail "re-versioning $deb"
GNUPGHOME=$work/release-key JETZT_GPG_KEY=$key SOURCE_DATE_EPOCH=946771200 \
  "$root/packaging/apt_repository.sh" "$work/earlier" "$work/served" || fail "the earlier version's repository"
fresh_state
apt_get "$work/served" update >"$work/update" 2>&1 || { fail "apt-get update (earlier):"; cat "$work/update"; }
apt_get "$work/served" install -y jetzt >"$work/install" 2>&1 || { fail "apt-get install (earlier):"; cat "$work/install"; }
[ "$(dpkg-query -W -f '${Version}' jetzt 2>/dev/null)" = "$earlier" ] || fail "jetzt $earlier is not installed"
# The release replaces the repository at its address.
rm -rf "$work/served"
cp -r "$release/apt" "$work/served"
apt_get "$work/served" update >"$work/update" 2>&1 || { fail "apt-get update (new):"; cat "$work/update"; }
apt_get "$work/served" upgrade -y >"$work/upgrade" 2>&1 || { fail "apt-get upgrade:"; cat "$work/upgrade"; }
[ "$(dpkg-query -W -f '${Version}' jetzt 2>/dev/null)" = "$version" ] ||
  { fail "apt-get upgrade left jetzt $(dpkg-query -W -f '${Version}' jetzt)"; cat "$work/upgrade"; }

expect_summary "the apt repository of $release installs, refuses changes and upgrades"
