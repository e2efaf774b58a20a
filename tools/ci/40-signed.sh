#!/usr/bin/env bash
# A release signed end to end (label signed:
# tests/package/signed_release_test.sh): a clone of the last commit
# released with throw-away signers, an Authenticode identity, a time-stamp
# authority on 127.0.0.1 and an OpenPGP key, and without the last two;
# their signatures, time stamps and SHA256SUMS.asc checked, the two
# compared with their signatures removed, the apt repository installed
# from, refused when changed and upgraded from (as root, into the machine's
# dpkg state, restored), the source archive built outside a checkout.
# The tests are registered in a configure-only build of its own, so that
# the stage shares no build folder with the other stages of its number.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --preset default -B build/signed >/dev/null
tools/ci/run-label.sh build/signed signed
