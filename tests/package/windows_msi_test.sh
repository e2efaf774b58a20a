#!/usr/bin/env bash
# Checks Windows installers under Wine, one after the other in a Wine
# prefix of their own. For each: the .msi carries the version and the fixed
# upgrade code of its architecture, and its summary information the
# product's language; msiexec /i /qn installs jetzt.exe, LIESMICH.txt,
# LICENSE.txt and THIRD-PARTY-NOTICES.txt into Program Files\jetzt (Program
# Files (x86)\jetzt for the 32-bit package) and that folder onto the system PATH,
# so that a Wine cmd finds `jetzt` by name; msiexec /x /qn removes the
# files, the folder, the PATH entry and the product's uninstall entry.
# cmd runs each program by name: the 64-bit cmd the 64-bit one, the 32-bit
# cmd (under qemu-i386, tests/wine/env.sh) the 32-bit one.
# Usage: windows_msi_test.sh x64 PACKAGE.msi [x86 PACKAGE.msi]
set -u
. "$(dirname "${BASH_SOURCE[0]}")/../e2e/opening.sh"
need_command msiinfo msitools
for ((i = 2; i <= $#; i += 2)); do
  need_made "packaging/windows/msi.sh BUILD_DIR ${!i} (tools/test.sh msi)" "${!i}"
done
begin
export WINEPREFIX=$work/prefix TZ=UTC LC_ALL=C
. "$(dirname "${BASH_SOURCE[0]}")/../wine/env.sh"
stop_wine() { "$WINESERVER" -k >/dev/null 2>&1; }
at_exit stop_wine
wine() { timeout 120 "$WINE64" "$@" </dev/null 2>>"$work/wine.log"; }
# The 32-bit Wine, in a shell of its own so that timeout can end it.
wine_32() {
  timeout 120 bash -c '. "$1/env.sh"; shift; wine32 "$@"' wine_32 "$JETZT_WINE_DIR" "$@" \
    </dev/null 2>>"$work/wine.log"
}

environment='HKLM\System\CurrentControlSet\Control\Session Manager\Environment'
path_value() { wine reg query "$environment" /v PATH | tr -d '\r' | sed -n 's/^ *PATH *REG_[A-Z_]* *//p'; }
property() { msiinfo export "$msi" Property | tr -d '\r' | awk -F'\t' -v k="$1" '$1 == k {print $2}'; }

# The prefix with its 32-bit half, without a server that stays: the
# waits for the server below end when the installer's processes do.
wine32_make_prefix || exit 1

check_package() {  # check_package x86|x64 PACKAGE.msi
  local arch=$1 folder upgrade product path_before path_after installed
  msi=$(readlink -f "$2")
  case "$arch" in
    x64) folder='Program Files' upgrade='{6A3C2F0E-8B1D-4E57-9C42-1F7D3B9A6E21}' ;;
    x86) folder='Program Files (x86)' upgrade='{2D81B4C7-5E09-4A36-B7F1-8C3E6D2A9F04}' ;;
    *) echo "usage: windows_msi_test.sh x64|x86 PACKAGE.msi ..." >&2; exit 2 ;;
  esac
  installed=$WINEPREFIX/drive_c/$folder/jetzt

  # --- The package's own tables ---------------------------------------------
  [ "$(property ProductVersion)" = 1.1.0 ] || fail "$arch: ProductVersion $(property ProductVersion)"
  [ "$(property UpgradeCode)" = "$upgrade" ] || fail "$arch: UpgradeCode $(property UpgradeCode), expected $upgrade"
  product=$(property ProductCode)
  # Windows Installer takes the package's language from the Template of the
  # summary information ("x64;1031").
  template=$(msiinfo suminfo "$msi" | sed -n 's/^Template: //p')
  [ "${template#*;}" = "$(property ProductLanguage)" ] ||
    fail "$arch: summary information Template: $template, the product's language is $(property ProductLanguage)"
  msiinfo export "$msi" Environment | tr -d '\r' |
    grep -qP '^PathEntry\t=-\*PATH\t\[~\];\[INSTALLDIR\]\tProgram$' ||
    fail "$arch: no Environment row that appends the folder to the system PATH"

  # --- Install ----------------------------------------------------------------
  path_before=$(path_value)
  wine msiexec /i "$msi" /qn
  rc=$?
  expect_rc "$arch: msiexec /i" 0
  "$WINESERVER" -w
  (cd "$installed" 2>/dev/null && ls) >"$work/files"
  printf '%s\n' LICENSE.txt LIESMICH.txt THIRD-PARTY-NOTICES.txt jetzt.exe >"$work/expected"
  diff -u "$work/expected" "$work/files" || fail "$arch: files in $folder\\jetzt"
  path_after=$(path_value)
  [ "$path_after" = "$path_before;C:\\$folder\\jetzt\\" ] ||
    fail "$arch: PATH after install: $path_after (before: $path_before)"

  # --- By name from cmd ---------------------------------------------------------
  if [ "$arch" = x64 ]; then
    wine cmd /c 'jetzt /?' >"$work/out"
  else
    wine_32 cmd /c 'jetzt /?' >"$work/out"
  fi
  rc=$?
  expect_rc "$arch: cmd /c jetzt /?" 0
  grep -qaxF "jetzt.exe V$project_version (D10.3)"$'\r' "$work/out" ||
    fail "$arch: cmd /c jetzt /?: $(head -c 200 "$work/out" | od -c | head -5)"
  grep -qa '^Syntax: jetzt.exe \[/?|/H\]' "$work/out" || fail "$arch: cmd /c jetzt /?: no help text"
  wine cmd /c 'for %i in (jetzt.exe) do @echo [%~$PATH:i]' | tr -d '\r[]' >"$work/out"
  [ "$(tr 'A-Z' 'a-z' <"$work/out")" = "c:\\${folder,,}\\jetzt\\jetzt.exe" ] ||
    fail "$arch: cmd finds jetzt.exe at: $(cat "$work/out")"

  # --- Uninstall --------------------------------------------------------------
  wine msiexec /x "$msi" /qn
  rc=$?
  expect_rc "$arch: msiexec /x" 0
  "$WINESERVER" -w
  [ ! -e "$installed" ] || fail "$arch: left after uninstall: $(find "$installed")"
  # Wine's msiexec leaves the separator it added: a trailing ";" is empty.
  path_after=$(path_value)
  [ "${path_after%;}" = "$path_before" ] || fail "$arch: PATH after uninstall: $path_after"
  # Wine's cmd stops its search at that empty entry: the next package's
  # folder, appended after it, would not be searched.
  wine reg add "$environment" /v PATH /t REG_EXPAND_SZ /d "$path_before" /f >/dev/null
  wine reg query "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$product" >/dev/null &&
    fail "$arch: uninstall entry $product left"
  wine cmd /c 'for %i in (jetzt.exe) do @echo [%~$PATH:i]' | tr -d '\r[]' >"$work/out"
  [ -z "$(tr -d ' \n' <"$work/out")" ] || fail "$arch: cmd still finds jetzt.exe: $(cat "$work/out")"
}

while [ "$#" -ge 2 ]; do
  check_package "$1" "$2"
  shift 2
done
[ "$#" = 0 ] || { echo "usage: windows_msi_test.sh x64|x86 PACKAGE.msi ..." >&2; exit 2; }
expect_summary
