#!/usr/bin/env bash
# Checks the Debian package of jetzt that cpack made in a build folder: its
# files, its fields (architecture, section, a libc6 dependency found by
# dpkg-shlibdeps, for armhf 2.34 or later, the version the program prints),
# the fields CPack cannot write by itself (Multi-Arch foreign; Static-Built-Using
# naming the source and exact version of each Debian package whose GCC
# runtime archives the build's compiler links in), the documents over 4 KB
# compressed as dh_compress compresses them and the others, the copyright
# above all, left plain, the packaged manual page and changelog, a stripped
# program of the right
# machine built with the hardening a Debian package gets (hardening-check:
# PIE, stack protector, RELRO, immediate binding), and lintian (errors and
# warnings fail, informational tags are shown).
# A cross build's program runs under JETZT_RUNNER (see expect.sh).
# Usage: deb_package_test.sh BUILD_DIR DEBIAN_ARCHITECTURE (after cpack made
# the one package BUILD_DIR/jetzt_*_DEBIAN_ARCHITECTURE.deb)
set -u
build=$1 arch=$2
. "$(dirname "${BASH_SOURCE[0]}")/../e2e/opening.sh"
need_command dpkg-deb dpkg
need_command lintian lintian
need_command hardening-check devscripts
need_python_module debian python3-debian
need_program "$build/jetzt"
need_made "cpack in $build (tools/test.sh makes it in its stage)" "$build"/jetzt_*_"$arch".deb
begin
deb=$(echo "$build"/jetzt_*_"$arch".deb)

dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sort >"$work/contents"
printf '%s\n' ./usr/bin/jetzt ./usr/share/doc/jetzt/LICENSE ./usr/share/doc/jetzt/LIESMICH.md.gz \
  ./usr/share/doc/jetzt/README.md.gz \
  ./usr/share/doc/jetzt/changelog.Debian.gz ./usr/share/doc/jetzt/copyright \
  ./usr/share/lintian/overrides/jetzt ./usr/share/man/man1/jetzt.1.gz >"$work/expected"
same_lines "package contents" "$work/expected" "$work/contents"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = jetzt ] || fail "Package: $(field Package)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture), expected $arch"
[ "$(field Section)" = utils ] || fail "Section: $(field Section)"
libc=$(field Depends | sed -n 's/.*libc6 (>= \([^)]*\)).*/\1/p')
[ -n "$libc" ] || fail "Depends (from dpkg-shlibdeps): $(field Depends)"
# The 32-bit ARM program reads the clock and sizes files in 64 bits, through
# entry points its C library has since 2.34.
if [ "$arch" = armhf ] && ! dpkg --compare-versions "$libc" ge 2.34; then
  fail "Depends: libc6 (>= $libc), the armhf program needs 2.34"
fi
printed=$(LC_ALL=C "${runner[@]}" "$build/jetzt" | sed -n 's/^jetzt V\([^ ]*\) .*/\1/p')
[ "$(field Version)" = "$printed-1" ] ||
  fail "package version $(field Version), but the program prints V$printed"

mkdir "$work/deb"
dpkg-deb -x "$deb" "$work/deb"

# The fields that stage.cmake adds after CPack's own.
[ "$(field Multi-Arch)" = foreign ] || fail "Multi-Arch: $(field Multi-Arch), expected foreign"
# Static-Built-Using: for each GCC runtime archive the build's compiler
# links statically, its Debian package's source and source version, exactly.
cxx=$(sed -n 's/^JETZT_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
field Static-Built-Using | tr ',' '\n' | sed 's/^ *//; s/ *$//' | grep -v '^$' | sort -u \
  >"$work/static-built-using"
for archive in libstdc++.a libgcc.a libgcc_eh.a; do
  path=$(realpath -e "$("$cxx" -print-file-name="$archive")") || { fail "$cxx links no $archive"; continue; }
  holder=$(dpkg-query -S "$path" | head -n 1) || { fail "$path: in no Debian package"; continue; }
  source=$(dpkg-query -W -f='${source:Package} (= ${source:Version})' "${holder%%: *}")
  grep -qFx "$source" "$work/static-built-using" ||
    fail "Static-Built-Using: $(field Static-Built-Using), without $source (the source of $archive)"
done
while IFS= read -r entry; do
  [[ "$entry" =~ ^[a-z0-9][a-z0-9.+-]+\ \(=\ [0-9][A-Za-z0-9.+~:-]*\)$ ]] ||
    fail "Static-Built-Using: \"$entry\" is not SOURCE (= VERSION)"
done <"$work/static-built-using"

# Documents: over 4 KB gzipped as dh_compress does (gzip -9n: no name, no
# time, the same bytes), the project's own text inside; the others plain.
doc=$work/deb/usr/share/doc/jetzt
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
[ -f "$doc/copyright" ] || fail "copyright: not a plain file in /usr/share/doc/jetzt"
for file in "$doc"/*; do
  name=$(basename "$file")
  case "$name" in
    changelog.Debian.gz) ;;  # compressed whatever its size
    *.gz)
      zcat "$file" >"$work/document" || { fail "$name: not gzip"; continue; }
      gzip -9n <"$work/document" | cmp -s - "$file" || fail "$name: not as gzip -9n makes it"
      [ "$(stat -c %s "$work/document")" -gt 4096 ] || fail "$name: 4 KB or less, compressed"
      [ ! -e "$root/${name%.gz}" ] || cmp -s "$work/document" "$root/${name%.gz}" ||
        fail "$name: not ${name%.gz} of the source" ;;
    copyright) ;;
    *) [ "$(stat -c %s "$file")" -le 4096 ] || fail "$name: over 4 KB, not compressed" ;;
  esac
done
zcat "$work/deb/usr/share/man/man1/jetzt.1.gz" | cmp -s - "$build/docs/jetzt.1" ||
  fail "the packaged manual page is not the built one"
changelog_version=$(zcat "$work/deb/usr/share/doc/jetzt/changelog.Debian.gz" |
  sed -n '1s/^jetzt (\([^)]*\)).*/\1/p')
[ "$changelog_version" = "$(field Version)" ] ||
  fail "changelog.Debian names $changelog_version, the package is $(field Version)"
program=$(file "$work/deb/usr/bin/jetzt")
[[ "$program" == *', stripped'* ]] || fail "program not stripped"
case "$arch" in
  amd64) machine='x86-64' ;;
  arm64) machine='ARM aarch64' ;;
  armhf) machine='ARM, EABI5' ;;
  *) machine='?' ;;
esac
[[ "$program" == *"$machine"* ]] || fail "program not for $arch: $program"
# The protections the program was built with (linux_hardening_test.sh).
"$e2e_dir/linux_hardening_test.sh" "$work/deb/usr/bin/jetzt" >"$work/hardening" 2>&1 ||
  fail "hardening-check: $(cat "$work/hardening")"

# The copyright file as Debian's parser of copyright-format 1.0 reads it:
# every licence with its text, the program's paragraph naming the GCC
# runtime libraries linked into it and the Free Software Foundation's
# copyright; lintian has no copyright tag for it.
# GCC's copyright as the package of the libstdc++.a the build links states it.
gcc_package=$(dpkg-query -S "$(realpath -e "$("$cxx" -print-file-name=libstdc++.a)")" | head -n 1)
/usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/deb_copyright_check.py" \
  "$work/deb/usr/share/doc/jetzt/copyright" usr/bin/jetzt \
  "/usr/share/doc/${gcc_package%%:*}/copyright" >"$work/copyright" ||
  { fail "copyright:"; cat "$work/copyright"; }

lintian --display-info --fail-on error,warning "$deb" >"$work/lintian" 2>&1 || fail "lintian"
grep -v 'running with root privileges' "$work/lintian" || true
grep -E '^[A-Z]: jetzt: [^ ]*(copyright|dep5)' "$work/lintian" && fail "lintian: copyright tags"

expect_summary "$deb checked"
