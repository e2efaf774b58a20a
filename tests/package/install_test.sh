#!/usr/bin/env bash
# Checks what `cmake --install` of a build puts where: the program, its
# manual page and its documents, nothing else.
# Usage: install_test.sh BUILD_DIR (a built release preset)
set -u
build=$1
. "$(dirname "${BASH_SOURCE[0]}")/../e2e/opening.sh"
need_command cmake cmake
need_program "$build/jetzt"
begin

cmake --install "$build" --prefix "$work/install" >"$work/log" 2>&1 ||
  { fail "cmake --install $build:"; cat "$work/log"; }
(cd "$work/install" && find . -type f -o -type l | sort) >"$work/installed"
printf '%s\n' ./bin/jetzt ./share/doc/jetzt/LICENSE ./share/doc/jetzt/LIESMICH.md \
  ./share/doc/jetzt/README.md ./share/man/man1/jetzt.1 >"$work/expected"
same_lines "cmake --install" "$work/expected" "$work/installed"

expect_summary "cmake --install $build: $(paste -sd ' ' "$work/installed")"
