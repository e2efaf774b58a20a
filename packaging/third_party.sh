#!/usr/bin/env bash
# What a build links into the program from its tool chain, and the texts
# that come with it, read from the installed tool chain: the archives the
# compiler links (-print-file-name), the Debian packages that hold them
# (dpkg), their copyright files (/usr/share/doc/PACKAGE/copyright) and the
# GNU licences in /usr/share/common-licenses. Nothing is written from
# memory: a text this script cannot find fails it.
#   Windows (mingw-w64, linked with -static): winpthreads, the mingw-w64
#     runtime, libgcc, libstdc++ and libssp.
#   Linux (-static-libstdc++ -static-libgcc): libstdc++ and libgcc.
# Usage: third_party.sh parts CXX      one JSON object a line, a part each:
#                                      name, version (upstream), licence
#                                      (SPDX expression), cpe (the NVD's
#                                      VENDOR:PRODUCT), debian_package,
#                                      debian_version, debian_architecture,
#                                      supplier (the package's Maintainer)
#        third_party.sh notices CXX    the notices text of the Windows
#                                      programs (LF line ends)
#        third_party.sh copyright CXX LICENSE_FILE CONTACT WEBSITE YEARS
#                                      debian/copyright of the Linux package
#                                      (copyright-format 1.0)
# CXX is the build's C++ compiler (CMAKE_CXX_COMPILER).
set -euo pipefail
# A failure inside $(...) ends the script too, with its own message alone.
shopt -s inherit_errexit
command=$1 cxx=$2
common_licenses=/usr/share/common-licenses

die() { echo "third_party.sh: $*" >&2; exit 1; }

case "$($cxx -dumpmachine)" in
  *-w64-mingw32) system=windows ;;
  *-linux-*) system=linux ;;
  *) die "$cxx: no known target ($($cxx -dumpmachine))" ;;
esac

# The Debian package that holds the archive the compiler links for NAME.
archive_package() {  # archive_package libNAME.a
  local path owner
  path=$(realpath -e "$($cxx -print-file-name="$1")") || die "$cxx links no $1"
  owner=$(dpkg-query -S "$path" 2>/dev/null | head -n 1) || die "$path: in no Debian package"
  echo "${owner%%: *}"
}
package_field() {  # package_field PACKAGE FIELD
  dpkg-query -W -f="\${$2}" "$1"
}
copyright_file() {  # copyright_file PACKAGE
  local file=/usr/share/doc/${1%%:*}/copyright
  [ -s "$file" ] || die "$file: missing"
  echo "$file"
}

# The GCC version the compiler reports; a Debian cross compiler that
# reports a name ("12-posix") instead is known by the upstream part of its
# package's version (12.2.0-14+deb12u1+25.2+b1: 12.2.0).
gcc_version() {  # gcc_version PACKAGE
  local version
  version=$($cxx -dumpfullversion)
  if [[ ! "$version" =~ ^[0-9]+(\.[0-9]+)+$ ]]; then
    version=$(package_field "$1" Version)
    version=${version#*:}
    version=${version%-*}
  fi
  [[ "$version" =~ ^[0-9]+(\.[0-9]+)+$ ]] || die "$cxx: no GCC version (\"$version\")"
  echo "$version"
}
# The mingw-w64 version its headers declare (__MINGW64_VERSION_STR).
mingw_version() {
  local version
  version=$(echo __MINGW64_VERSION_STR | $cxx -E -P -x c -include _mingw_mac.h - | tail -n 1 | tr -d '" ')
  [[ "$version" =~ ^[0-9]+(\.[0-9]+)+$ ]] || die "no __MINGW64_VERSION_STR in $cxx's _mingw_mac.h"
  echo "$version"
}

gcc_licence='GPL-3.0-or-later WITH GCC-exception-3.1'
# The parts, one line each, tab-separated: name, version, licence, Debian
# package, its version and architecture, the NVD's VENDOR:PRODUCT, the
# package's Maintainer. Only this script reads these lines; the command
# parts prints them with named fields.
part_lines() {
  local package
  if [ "$system" = windows ]; then
    package=$(archive_package libwinpthread.a)
    part winpthreads "$(mingw_version)" 'MIT AND BSD-3-Clause' "$package" mingw-w64:mingw-w64
    package=$(archive_package libmingw32.a)
    part mingw-w64-runtime "$(mingw_version)" ZPL-2.1 "$package" mingw-w64:mingw-w64
    for name in libgcc libstdc++ libssp; do
      package=$(archive_package "$name.a")
      part "$name" "$(gcc_version "$package")" "$gcc_licence" "$package" gnu:gcc
    done
  else
    for name in libstdc++ libgcc; do
      package=$(archive_package "$name.a")
      part "$name" "$(gcc_version "$package")" "$gcc_licence" "$package" gnu:gcc
    done
  fi
}
# The Debian package of a part, from the lines of parts on standard input.
package_of() {  # package_of NAME
  awk -F'\t' -v n="$1" '$1 == n {print $4; found = 1} END {exit !found}' ||
    die "no part $1"
}
part() {  # part NAME VERSION LICENCE PACKAGE CPE
  printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$1" "$2" "$3" "${4%%:*}" \
    "$(package_field "$4" Version)" "$(package_field "$4" Architecture)" "$5" \
    "$(package_field "$4" Maintainer)"
}
# The lines of part_lines as JSON objects with named fields.
parts() {
  part_lines | python3 -c '
import json, sys
names = ("name", "version", "licence", "debian_package", "debian_version",
         "debian_architecture", "cpe", "supplier")
for line in sys.stdin:
    print(json.dumps(dict(zip(names, line.rstrip("\n").split("\t"))), sort_keys=True))'
}

# --- Reading copyright files ------------------------------------------------
# A field of the paragraph of a copyright-format 1.0 file whose first line is
# FIRST ("Files: *", "License: expat"): its first line, then each
# continuation line without its leading space, " ." as an empty line.
dep5_field() {  # dep5_field FILE FIRST FIELD
  awk -v first="$2" -v field="$3:" '
    BEGIN { RS = ""; FS = "\n" }
    $1 == first {
      for (i = 1; i <= NF; i++) {
        if (index($i, field) == 1) { inside = 1; value = substr($i, length(field) + 1); sub(/^[ \t]+/, "", value); print value; continue }
        if (inside && $i ~ /^[ \t]/) { line = $i; sub(/^[ \t]/, "", line); if (line == ".") line = ""; print line; continue }
        if (inside) break
      }
      found = 1
      exit
    }
    END { if (!found) exit 1 }' "$1" || die "$1: no paragraph \"$2\""
}
# The licence text of a Files paragraph: its own, or else that of the
# stand-alone License paragraph of its short name.
dep5_licence_text() {  # dep5_licence_text FILE FIRST
  local field name
  field=$(dep5_field "$1" "$2" License)
  name=$(head -n 1 <<<"$field")
  if [ "$(wc -l <<<"$field")" -gt 1 ]; then tail -n +2 <<<"$field"; else
    dep5_field "$1" "License: $name" License | tail -n +2
  fi
}
# Lines FROM to the first line TO after it, of a free-form text; both must be there.
text_between() {  # text_between FILE FROM TO
  awk -v from="$2" -v to="$3" '
    $0 == from { inside = 1 }
    inside { print; if ($0 == to) { done = 1; exit } }
    END { if (!done) exit 1 }' "$1" || die "$1: no text from \"$2\" to \"$3\""
}

# GCC's copyright file: its copyright and licence statement, the list of
# the runtime libraries under the exception, and the exception itself.
gcc_statement() {  # gcc_statement FILE
  text_between "$1" 'GCC is Copyright (C) 1986, 1987, 1988, 1989, 1990, 1991, 1992, 1993, 1994,' 'for more details.'
  echo
  text_between "$1" 'The following runtime libraries are licensed under the terms of the' ' - libvtv'
}
# Its words on the libraries with exception clauses and where the GPL is.
gcc_gpl() {  # gcc_gpl FILE
  text_between "$1" 'Files that have exception clauses are licensed under the terms of the' \
    "license in \`/usr/share/common-licenses/GPL-3'."
}
gcc_exception() {  # gcc_exception FILE
  text_between "$1" 'GCC RUNTIME LIBRARY EXCEPTION' 'requirements of the license of GCC.'
}
gcc_copyright_years() {  # gcc_copyright_years FILE: "1986, ..., 2019 Free Software Foundation, Inc."
  text_between "$1" 'GCC is Copyright (C) 1986, 1987, 1988, 1989, 1990, 1991, 1992, 1993, 1994,' \
    'Free Software Foundation, Inc.' | paste -sd ' ' | sed 's/^GCC is Copyright (C) //'
}
gpl3() {
  [ -s "$common_licenses/GPL-3" ] || die "$common_licenses/GPL-3: missing"
  cat "$common_licenses/GPL-3"
}

# --- The Windows notices ------------------------------------------------------
underline() { echo "$1"; echo "$1" | sed 's/./=/g'; }
notices() {
  [ "$system" = windows ] || die "notices: for a Windows build"
  local mingw gcc versions
  versions=$(part_lines)
  version_of() { awk -F'\t' -v n="$1" '$1 == n {print $2}' <<<"$versions"; }
  mingw=$(copyright_file "$(package_of winpthreads <<<"$versions")")
  gcc=$(copyright_file "$(package_of libgcc <<<"$versions")")
  cat <<EOF
Third-party notices for jetzt.exe
=================================

jetzt.exe, the 32-bit and the 64-bit program, contains parts of the
following libraries of its tool chain, linked in when it was built. Each is
named below with its version, its copyright and its licence in full. jetzt
itself is under the MIT licence: LICENSE.txt.

  winpthreads $(version_of winpthreads)           MIT AND BSD-3-Clause
  mingw-w64 runtime $(version_of mingw-w64-runtime)     ZPL-2.1
  libgcc, libstdc++, libssp  GPL-3.0-or-later WITH GCC-exception-3.1
    (GCC $(version_of libgcc))

The texts are those of the tool chain's Debian packages:
$mingw and
$gcc.


EOF
  underline "1. winpthreads $(version_of winpthreads) (mingw-w64)"
  echo
  echo "Copyright: $(dep5_field "$mingw" 'Files: mingw-w64-libraries/winpthreads/*' Copyright)"
  echo "License: MIT"
  echo
  dep5_licence_text "$mingw" 'Files: mingw-w64-libraries/winpthreads/*'
  echo
  echo "The headers pthread.h and pthread_compat.h:"
  echo
  echo "Copyright: $(dep5_field "$mingw" 'Files: mingw-w64-libraries/winpthreads/include/pthread.h' Copyright)"
  echo "License: BSD-3-Clause"
  echo
  dep5_licence_text "$mingw" 'Files: mingw-w64-libraries/winpthreads/include/pthread.h'
  echo
  echo
  underline "2. mingw-w64 runtime $(version_of mingw-w64-runtime)"
  echo
  echo "Copyright: $(dep5_field "$mingw" 'Files: *' Copyright)"
  echo "License: ZPL-2.1 (Zope Public License 2.1)"
  echo
  dep5_licence_text "$mingw" 'Files: *'
  echo
  echo
  underline "3. libgcc, libstdc++ and libssp (GCC $(version_of libgcc))"
  echo
  gcc_statement "$gcc"
  echo
  echo
  gcc_exception "$gcc"
  echo
  echo
  gpl3
}

# --- The Debian copyright file ------------------------------------------------
# Text as a copyright-format field's continuation: one space in front, an
# empty line as " .".
continuation() { sed 's/^/ /; s/^ $/ ./'; }
copyright() {
  [ "$system" = linux ] || die "copyright: for a Linux build"
  local licence_file=$3 contact=$4 website=$5 years=$6 gcc versions list
  versions=$(part_lines)
  gcc=$(copyright_file "$(package_of libstdc++ <<<"$versions")")
  list=$(awk -F'\t' '{printf "  %s %s (Debian package %s %s)\n", $1, $2, $4, $5}' <<<"$versions")
  cat <<EOF
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: jetzt
Upstream-Contact: $contact
Source: $website

Files: *
Copyright: $years The jetzt authors
License: MIT

Files: usr/bin/jetzt
Copyright: $years The jetzt authors
$(gcc_copyright_years "$gcc" | fold -s -w 66 | sed 's/ *$//; s/^/           /')
License: MIT and GPL-3+ with GCC-exception-3.1 exception
Comment: The program is jetzt's (MIT), with these GCC runtime libraries
 linked in:
$list
 .
 Their copyright and licence, as $gcc
 states them:
 .
$(gcc_statement "$gcc" | continuation)

License: MIT
$(awk 'text; /^Copyright/ {getline; text = 1}' "$licence_file" | continuation)

License: GPL-3+ with GCC-exception-3.1 exception
$(gcc_gpl "$gcc" | continuation)
 .
$(gcc_exception "$gcc" | continuation)
EOF
}

case "$command" in
  parts) parts ;;
  notices) notices ;;
  copyright) [ $# = 6 ] || die "usage: third_party.sh copyright CXX LICENSE_FILE CONTACT WEBSITE YEARS"
    copyright "$@" ;;
  *) die "unknown command $command (parts, notices, copyright)" ;;
esac
