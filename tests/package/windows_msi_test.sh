#!/usr/bin/env bash
# Checks Windows installers under Wine, one after the other in a Wine
# prefix of their own. For each: the .msi carries the version and the fixed
# upgrade code of its architecture, the name with x86/x64, the publisher of
# the build (the name the program's header prints, also the vendor of its
# CPack settings, CPackConfig.cmake beside the .msi), the program's version
# and language in the File table, and its summary information the
# product's language; msiexec /i /qn installs jetzt.exe, LIESMICH.txt,
# LICENSE.txt and THIRD-PARTY-NOTICES.txt into Program Files\jetzt (Program
# Files (x86)\jetzt for the 32-bit package) and that folder onto the system PATH,
# so that a Wine cmd finds `jetzt` by name, and writes the uninstall entry
# that Apps and Features shows (name, publisher, install folder, help link,
# no "Change"); msiexec /x /qn removes the files, the folder, the PATH entry
# and the uninstall entry.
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
# The system PATH with its type, as the registry holds it (unexpanded).
path_value() { wine reg query "$environment" /v PATH | tr -d '\r' | sed -n 's/^    PATH    //p'; }
property() { msiinfo export "$msi" Property | tr -d '\r' | awk -F'\t' -v k="$1" '$1 == k {print $2}'; }
# One value of a reg query listing ($work/entry) with its type: "REG_SZ    text".
entry_value() { sed -n "s/^    $1    //p" "$work/entry"; }
# The publisher: the name after "(C)" in the header the program prints.
vendor=${header_lines[2]#*(C) }
vendor=${vendor%, *}
IFS=. read -r major minor <<<"$project_version"

# The prefix with its 32-bit half, without a server that stays: the
# waits for the server below end when the installer's processes do.
wine32_make_prefix || exit 1

check_package() {  # check_package x86|x64 PACKAGE.msi
  local arch=$1 folder upgrade product path_before path_after installed bits uninstall cpack_vendor
  msi=$(readlink -f "$2")
  case "$arch" in
    x64) folder='Program Files' upgrade='{6A3C2F0E-8B1D-4E57-9C42-1F7D3B9A6E21}' bits=64 ;;
    x86) folder='Program Files (x86)' upgrade='{2D81B4C7-5E09-4A36-B7F1-8C3E6D2A9F04}' bits=32 ;;
    *) echo "usage: windows_msi_test.sh x64|x86 PACKAGE.msi ..." >&2; exit 2 ;;
  esac
  installed=$WINEPREFIX/drive_c/$folder/jetzt

  # --- The package's own tables ---------------------------------------------
  [ "$(property ProductVersion)" = 1.1.0 ] || fail "$arch: ProductVersion $(property ProductVersion)"
  [ "$(property UpgradeCode)" = "$upgrade" ] || fail "$arch: UpgradeCode $(property UpgradeCode), expected $upgrade"
  product=$(property ProductCode)
  # A 32-bit package's uninstall entry is in the registry's 32-bit view.
  uninstall=(reg query "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$product" "/reg:$bits")
  [ "$(property ProductName)" = "jetzt $project_version ($arch)" ] ||
    fail "$arch: ProductName $(property ProductName)"
  [ "$(property Manufacturer)" = "$vendor" ] || fail "$arch: Manufacturer $(property Manufacturer), expected $vendor"
  cpack_vendor=$(sed -n 's/^set(CPACK_PACKAGE_VENDOR "\(.*\)")$/\1/p' "$(dirname "$msi")/CPackConfig.cmake")
  [ "$cpack_vendor" = "$vendor" ] || fail "$arch: CPACK_PACKAGE_VENDOR '$cpack_vendor', expected $vendor"
  # The program's version and language, as its version resource gives them;
  # a versioned file has no file hash.
  msiinfo export "$msi" File | tr -d '\r' | awk -F'\t' '$1 == "jetzt.exe" {print $5 " " $6}' >"$work/out"
  [ "$(cat "$work/out")" = "$((10#$major)).$((10#$minor)).0.0 1031" ] ||
    fail "$arch: File table: jetzt.exe version and language: $(cat "$work/out")"
  msiinfo export "$msi" MsiFileHash | tr -d '\r' | grep -q '^jetzt\.exe'$'\t' &&
    fail "$arch: MsiFileHash has a row for the versioned jetzt.exe"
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

  # --- Apps and Features --------------------------------------------------------
  wine "${uninstall[@]}" | tr -d '\r' >"$work/entry"
  while IFS='|' read -r name expected; do
    [ "$(entry_value "$name")" = "$expected" ] ||
      fail "$arch: uninstall entry $name: '$(entry_value "$name")', expected '$expected'"
  done <<EOF
DisplayName|REG_SZ    jetzt $project_version ($arch)
DisplayVersion|REG_SZ    $((10#$major)).$((10#$minor)).0
Publisher|REG_SZ    $vendor
InstallLocation|REG_SZ    C:\\$folder\\jetzt\\
HelpLink|REG_SZ    $jetzt_website
NoModify|REG_DWORD    0x1
EOF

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
  # Windows Installer takes an appended entry out with its separator; Wine
  # 8's msiexec takes out the entry and the separator after it, and so
  # leaves the one before the last entry (the installers' value is the
  # documented form, a minimal installer shows the same): exactly one ";"
  # more than before, nothing else.
  path_after=$(path_value)
  [ "$path_after" = "$path_before;" ] ||
    fail "$arch: PATH after uninstall: $path_after (before: $path_before)"
  # Wine's cmd stops its search at that empty entry: the next package's
  # folder, appended after it, would not be searched.
  wine reg add "$environment" /v PATH /t "${path_before%%    *}" /d "${path_before#*    }" /f >/dev/null
  [ "$(path_value)" = "$path_before" ] || fail "$arch: PATH not restored: $(path_value)"
  wine "${uninstall[@]}" >/dev/null && fail "$arch: uninstall entry $product left"
  wine cmd /c 'for %i in (jetzt.exe) do @echo [%~$PATH:i]' | tr -d '\r[]' >"$work/out"
  [ -z "$(tr -d ' \n' <"$work/out")" ] || fail "$arch: cmd still finds jetzt.exe: $(cat "$work/out")"
}

while [ "$#" -ge 2 ]; do
  check_package "$1" "$2"
  shift 2
done
[ "$#" = 0 ] || { echo "usage: windows_msi_test.sh x64|x86 PACKAGE.msi ..." >&2; exit 2; }
expect_summary
