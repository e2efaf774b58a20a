#!/usr/bin/env bash
# Adds a suite (such as bookworm-backports) of the Debian archive that the
# machine's apt sources already use, unless apt knows it already. The
# archive's address is taken from those sources, never written here.
# Usage: apt-suite.sh SUITE
set -euo pipefail
suite=$1
grep -rqsw -- "$suite" /etc/apt/sources.list /etc/apt/sources.list.d/ && exit 0
uri= keyring=
if [ -f /etc/apt/sources.list.d/debian.sources ]; then
  # deb822: the first stanza's URIs and Signed-By.
  uri=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources)
  keyring=$(awk '/^Signed-By:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources)
fi
if [ -z "$uri" ] && [ -f /etc/apt/sources.list ]; then
  uri=$(awk '$1 == "deb" && $2 !~ /^\[/ {print $2; exit}' /etc/apt/sources.list)
fi
[ -n "$uri" ] || { echo "apt-suite.sh: no Debian archive found in the apt sources" >&2; exit 1; }
{
  echo "Types: deb"
  echo "URIs: $uri"
  echo "Suites: $suite"
  echo "Components: main"
  [ -z "$keyring" ] || echo "Signed-By: $keyring"
} >"/etc/apt/sources.list.d/jetzt-$suite.sources"
echo "apt source added: $suite"
