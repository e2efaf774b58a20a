#!/usr/bin/env bash
# Documents and packages of the build a user makes (preset release, no
# tests), checked by the tests the default build registers: label docs (the
# manual page renders without a warning and within 80 columns, the shell
# examples of the manual page, README.md and LIESMICH.md are the program's
# real output, the Windows text keeps CR LF) and label package (cmake
# --install gives the expected files; the Debian package passes its checks
# and lintian; as root, it installs a working jetzt whose manual page man
# shows, and is removed again).
set -euo pipefail
cd "$(dirname "$0")/../.."
. tools/ci/jobs.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$jobs"
rm -f build/release/jetzt_*.deb
cpack --preset release >/dev/null
cmake --preset default >/dev/null
cmake --build --preset default -j"$jobs" --target jetzt jetzt_fake_clock
tools/ci/run-label.sh build/default docs
tools/ci/run-label.sh build/default package
