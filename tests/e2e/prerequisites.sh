# What a test script needs before its first check: commands, locales and
# files. Source this file, name each need, then call need_end: when any is
# missing, the script ends there with status 1 and one line that names what
# is missing and the command that installs or makes it, instead of failing
# every check after it.
#
#   need_command perl perl                  # COMMAND DEBIAN-PACKAGE
#   need_locale de_DE.ISO-8859-1            # LANGUAGE_TERRITORY.CHARSET
#   need_file /usr/lib/wine/wine64 wine64   # FILE DEBIAN-PACKAGE
#   need_python_module yaml python3-yaml    # MODULE DEBIAN-PACKAGE, for
#                                           # Debian's /usr/bin/python3
#   need_program build/default/jetzt        # the program under test
#   need_fake_clock                         # the frozen clock (freeze)
#   need_made "tools/test.sh package" build/release/jetzt_*.deb
#                                           # HOW FILE...: one file, which a
#                                           # stage or a build makes
#   need_end

needs_missing=() needs_packages=() needs_fixes=() needs_installable=0

need_command() {  # need_command COMMAND PACKAGE
  command -v "$1" >/dev/null 2>&1 || { needs_missing+=("$1"); needs_packages+=("$2"); needs_installable=1; }
}

need_file() {  # need_file FILE PACKAGE
  [ -e "$1" ] || { needs_missing+=("$1"); needs_packages+=("$2"); needs_installable=1; }
}

need_python_module() {  # need_python_module MODULE PACKAGE
  /usr/bin/python3 -c "import $1" >/dev/null 2>&1 ||
    { needs_missing+=("Python module $1"); needs_packages+=("$2"); needs_installable=1; }
}

need_program() {  # need_program PATH
  if [ ! -f "$1" ] || [ ! -x "$1" ]; then
    needs_missing+=("program $1")
    needs_fixes+=("build $1")
  fi
}

# The frozen clock of tests/fakeclock, which CMake builds and CTest hands
# to every test in JETZT_FAKE_CLOCK (tests/fakeclock/fake_clock.cmake).
need_fake_clock() {
  if [ -z "${JETZT_FAKE_CLOCK-}" ] || [ ! -f "$JETZT_FAKE_CLOCK" ]; then
    needs_missing+=("the frozen clock JETZT_FAKE_CLOCK=${JETZT_FAKE_CLOCK-}")
    needs_fixes+=("run the test through ctest, or set JETZT_FAKE_CLOCK to the build's libjetzt_fake_clock.so")
  fi
}

need_made() {  # need_made HOW FILE...
  local how=$1
  shift
  if [ $# != 1 ] || [ ! -e "$1" ]; then
    needs_missing+=("one file $*")
    needs_fixes+=("$how")
  fi
}

# A locale is there when the C library switches to it without a complaint;
# localedef makes it from the sources in the locales package.
need_locale() {  # need_locale NAME
  [ -z "$(LC_ALL=$1 locale 2>&1 >/dev/null)" ] && return 0
  needs_missing+=("locale $1")
  needs_installable=1
  needs_fixes+=("localedef -i ${1%%.*} -f ${1#*.} $1")
  [ -d /usr/share/i18n/locales ] || needs_packages+=(locales)
}

# The build's texts of a program (header and help lines, version,
# addresses): generated/program_texts.sh, which CMake writes beside the
# program, or the file JETZT_PROGRAM_TEXTS names.
program_texts_of() {  # program_texts_of PROGRAM
  echo "${JETZT_PROGRAM_TEXTS:-$(dirname -- "$1")/generated/program_texts.sh}"
}

need_build_texts() {  # need_build_texts PROGRAM
  if [ ! -f "$(program_texts_of "$1")" ]; then
    needs_missing+=("the build's texts $(program_texts_of "$1")")
    needs_fixes+=("configure the build of $1, or set JETZT_PROGRAM_TEXTS")
  fi
}

need_end() {
  [ "${#needs_missing[@]}" -eq 0 ] && return 0
  local fixes=()
  [ "${#needs_packages[@]}" -eq 0 ] ||
    fixes+=("apt-get install $(printf '%s\n' "${needs_packages[@]}" | sort -u | paste -sd ' ')")
  fixes+=("${needs_fixes[@]}")
  local what how all=
  what=$(printf '%s, ' "${needs_missing[@]}")
  how=$(printf '%s; ' "${fixes[@]}")
  [ "$needs_installable" = 0 ] || all=" (or, as root, tools/install-test-deps.sh)"
  echo "$(basename "$0"): missing ${what%, }. Fix: ${how%; }$all"
  exit 1
}
