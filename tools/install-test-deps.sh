#!/usr/bin/env bash
# Installs what the tests need where it is missing: the Debian packages that
# the stages' lists tools/ci/NN-name.packages name, and the locales the
# end-to-end tests use (made by hand with localedef).
# Usage: tools/install-test-deps.sh                  for every stage
#        tools/install-test-deps.sh tools/ci/NN-name.sh...   for those stages
set -euo pipefail
cd "$(dirname "$0")/.."

lists=()
if [ $# -eq 0 ]; then
  lists=(tools/ci/*.packages)
else
  for stage in "$@"; do
    [ -f "$stage" ] || { echo "install-test-deps.sh: no stage $stage" >&2; exit 2; }
    [ ! -f "${stage%.sh}.packages" ] || lists+=("${stage%.sh}.packages")
  done
fi

# A list names a package as NAME, NAME:ARCH (a foreign architecture such as
# i386, added to dpkg where needed) or NAME/SUITE (from another suite of the
# archive the machine already uses, such as bookworm-backports). The locales
# below are made from the locales package.
missing=()
for entry in locales $(cat /dev/null "${lists[@]}" | sed 's/#.*//' | sort -u); do
  pkg=${entry%%/*}
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$entry")
done
if [ "${#missing[@]}" -gt 0 ]; then
  [ "$(id -u)" = 0 ] || { echo "missing packages, run as root: ${missing[*]}"; exit 1; }
  echo "installing: ${missing[*]}"
  for entry in "${missing[@]}"; do
    case "$entry" in
      *:*/* | *:*) arch=${entry#*:}; arch=${arch%%/*}
        dpkg --print-foreign-architectures | grep -qx "$arch" || dpkg --add-architecture "$arch" ;;
    esac
    case "$entry" in
      */*) tools/ci/apt-suite.sh "${entry#*/}" ;;
    esac
  done
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    -o DPkg::Lock::Timeout=900 "${missing[@]}" >/dev/null
fi

# Locales, made by hand (locale-gen would drop them again).
have=$(locale -a 2>/dev/null | tr 'A-Z' 'a-z' | tr -d '-')
need() {  # need NAME CHARSET
  local key
  key=$(echo "$1.$2" | tr 'A-Z' 'a-z' | tr -d '-')
  echo "$have" | grep -qx "$key" && return
  [ "$(id -u)" = 0 ] || { echo "missing locale $1.$2, run as root"; exit 1; }
  localedef -i "$1" -f "$2" "$1.$2"
}
need de_AT UTF-8
need de_DE UTF-8
need en_US UTF-8
need fi_FI UTF-8
need pl_PL UTF-8
need de_DE ISO-8859-1
need ru_RU KOI8-R
