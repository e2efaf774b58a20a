#!/usr/bin/env bash
# The Installed-Size of a Debian package is what dpkg-gencontrol counts for
# the files the package holds (packaging/debian/installed_size.py sets it
# after CPack), whatever disk the package was staged on: for the package
# that cpack made in a build folder, and for a small package of the cases
# that count otherwise (a file of 0, 1024 and 1025 bytes, an empty folder,
# a symlink, a hard link) that dpkg-deb packs with a wrong size. There,
# nothing but that line may change: the data, the control file's other
# lines, the other members; and the package cpack made stays the same
# bytes when its count is set again.
# Usage: deb_installed_size_test.sh BUILD_DIR (after cpack made the one
# package BUILD_DIR/jetzt_*.deb)
set -u
build=$1
. "$(dirname "${BASH_SOURCE[0]}")/../e2e/opening.sh"
need_command dpkg-deb dpkg
need_command dpkg-gencontrol dpkg-dev
need_command python3 python3
need_made "cpack in $build (tools/test.sh makes it in its stage)" "$build"/jetzt_*.deb
begin
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# dpkg-gencontrol's own count of what PACKAGE holds, unpacked.
counted() {  # counted PACKAGE
  local source=$work/source
  rm -rf "$source"
  mkdir -p "$source/debian"
  dpkg-deb -x "$1" "$source/debian/package" || return 1
  printf '%s\n' 'Source: package' 'Maintainer: Tests <tests@example.org>' '' 'Package: package' \
    'Architecture: all' 'Description: a test' ' of the count' >"$source/debian/control"
  printf '%s\n' 'package (1-1) unstable; urgency=low' '' '  * A test.' '' \
    ' -- Tests <tests@example.org>  Mon, 04 Jan 2027 00:00:00 +0000' >"$source/debian/changelog"
  (cd "$source" && dpkg-gencontrol -Pdebian/package -O 2>/dev/null) | sed -n 's/^Installed-Size: //p'
}
expect_counted() {  # expect_counted WHAT PACKAGE
  local given expected
  given=$(dpkg-deb -f "$2" Installed-Size) expected=$(counted "$2")
  [ -n "$expected" ] || { fail "$1: dpkg-gencontrol counted nothing"; return; }
  [ "$given" = "$expected" ] || fail "$1: Installed-Size $given, dpkg-gencontrol counts $expected"
}

deb=$(echo "$build"/jetzt_*.deb)
expect_counted "$(basename "$deb")" "$deb"
# Again on a copy: CPack's data.tar has no entry of the root folder, which
# dpkg-deb's has, and the count of a package that has its count stays.
cp "$deb" "$work/again.deb"
python3 "$root/packaging/debian/installed_size.py" "$work/again.deb" || fail "installed_size.py again"
expect_counted "$(basename "$deb") again" "$work/again.deb"
cmp -s "$deb" "$work/again.deb" || fail "$(basename "$deb") again: other bytes"

tree=$work/tree
mkdir -p "$tree/DEBIAN" "$tree/usr/share/package/empty"
printf '%s\n' 'Package: package' 'Version: 1-1' 'Architecture: all' 'Maintainer: Tests <tests@example.org>' \
  'Installed-Size: 1' 'Description: a test' ' of the count' >"$tree/DEBIAN/control"
files=$tree/usr/share/package
: >"$files/0-bytes"
head -c 1024 /dev/zero >"$files/1024-bytes"
head -c 1025 /dev/zero >"$files/1025-bytes"
head -c 5000 /dev/zero >"$files/linked"
ln "$files/linked" "$files/linked-again"
ln -s 1025-bytes "$files/symlink"
dpkg-deb --root-owner-group -b "$tree" "$work/package.deb" >/dev/null || { echo "FAIL: dpkg-deb -b"; exit 1; }
cp "$work/package.deb" "$work/before.deb"
python3 "$root/packaging/debian/installed_size.py" "$work/package.deb" || fail "installed_size.py package.deb"
expect_counted "the cases" "$work/package.deb"

dpkg-deb -f "$work/before.deb" | grep -v '^Installed-Size:' >"$work/fields.before"
dpkg-deb -f "$work/package.deb" | grep -v '^Installed-Size:' >"$work/fields.after"
same_lines "the other control lines" "$work/fields.before" "$work/fields.after"
for member in debian-binary data.tar.xz; do
  cmp -s <(ar p "$work/before.deb" "$member") <(ar p "$work/package.deb" "$member") ||
    fail "member $member changed"
done
ar t "$work/before.deb" >"$work/members.before"
ar t "$work/package.deb" >"$work/members.after"
same_lines "the members" "$work/members.before" "$work/members.after"
expect_summary "Installed-Size as dpkg-gencontrol counts it"
