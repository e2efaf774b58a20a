#!/usr/bin/env bash
# The value of the Debian package's Static-Built-Using field: the source
# packages, with their exact versions, of the GCC runtime archives that the
# compiler links into the program (-static-libstdc++ -static-libgcc:
# libstdc++.a, libgcc.a, libgcc_eh.a). Each archive's Debian package is
# found as packaging/third_party.sh finds it (-print-file-name, dpkg-query
# -S); its source package and version are dpkg's ${source:Package} and
# ${source:Version}, followed by the sources that package itself names in
# Built-Using (a cross tool chain's packages are built from GCC's own
# source: gcc-12-cross names gcc-12 there). Each source once, in the order
# found, e.g.
#   gcc-12 (= 12.2.0-14+deb12u1)
#   gcc-12-cross (= 15), gcc-12 (= 12.2.0-14)
# Usage: static_built_using.sh CXX   (the build's CMAKE_CXX_COMPILER)
set -euo pipefail
shopt -s inherit_errexit
[ $# = 1 ] || { echo "usage: static_built_using.sh CXX" >&2; exit 2; }
cxx=$1

die() { echo "static_built_using.sh: $*" >&2; exit 1; }

archive_package() {  # archive_package libNAME.a
  local path owner
  path=$(realpath -e "$($cxx -print-file-name="$1")") || die "$cxx links no $1"
  owner=$(dpkg-query -S "$path" 2>/dev/null | head -n 1) || die "$path: in no Debian package"
  echo "${owner%%: *}"
}

sources=()
for archive in libstdc++.a libgcc.a libgcc_eh.a; do
  package=$(archive_package "$archive")
  sources+=("$(dpkg-query -W -f='${source:Package} (= ${source:Version})' "$package")")
  built_using=$(dpkg-query -W -f='${Built-Using}' "$package")
  if [ -n "$built_using" ]; then
    while IFS= read -r entry; do sources+=("$entry"); done < <(tr ',' '\n' <<<"$built_using" |
      sed 's/^ *//; s/ *$//' | grep -v '^$')
  fi
done
printf '%s\n' "${sources[@]}" | awk '!seen[$0]++' | paste -sd ',' | sed 's/,/, /g'
