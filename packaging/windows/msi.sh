#!/usr/bin/env bash
# Makes the Windows installer of one configured and built Windows build
# (preset windows-x86 or windows-x64): installs the build stripped into a
# staging folder, has wixl build the .msi from the build's jetzt.wxs, then
# adds what wixl cannot express, with msibuild: the Environment table that
# appends the install folder to the system PATH on install and takes it out
# again on uninstall, the two actions that apply it, and the program's
# version and languages in the File table (file_version.py reads them from
# the program).
# The same build gives the same bytes every time: wixl would write a random
# package code and the time of the run into the summary information, and
# the cabinet takes the files' times. The package code is made from the
# upgrade code, the version and SOURCE_DATE_EPOCH (the caller's, else the
# time of the source's last commit), and that time is every file's time and
# the clock wixl and msibuild read: libfaketime preloaded directly, frozen
# there. (The faketime wrapper would also make a named semaphore
# /dev/shm/sem.faketime_sem_PID, and fail where a killed run of its own
# left one for a process id that is now used again.)
# Given a signing identity (sign.sh), the program is signed before it is
# packed, and the installer when it is made, both at that time.
# Usage: msi.sh BUILD_DIR OUTPUT.msi
set -euo pipefail
die() { echo "msi.sh: $*" >&2; exit 1; }
[ $# = 2 ] || die "usage: msi.sh BUILD_DIR OUTPUT.msi"
build=$1 out=$2
[ -d "$(dirname -- "$out")" ] || die "$out: the output folder $(dirname -- "$out") does not exist"
# libfaketime: Debian's package puts it into the multiarch library folder.
faketime_library=$(dpkg-query -L libfaketime 2>/dev/null | grep -m 1 '/faketime/libfaketime\.so\.1$' || true)
[ -n "$faketime_library" ] || faketime_library=$(find /usr/lib /usr/lib64 -path '*/faketime/libfaketime.so.1' -print -quit 2>/dev/null || true)
[ -n "$faketime_library" ] && [ -r "$faketime_library" ] ||
  die "libfaketime.so.1 is missing: install the Debian package libfaketime"
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
epoch=${SOURCE_DATE_EPOCH-}
if [ -z "$epoch" ]; then
  source=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
  epoch=$(git -C "$source" log -1 --format=%ct 2>/dev/null) || {
    echo "msi.sh: SOURCE_DATE_EPOCH unset and no git commit found" >&2
    exit 1
  }
fi
[[ "$epoch" =~ ^[0-9]+$ ]] || { echo "msi.sh: SOURCE_DATE_EPOCH=$epoch: not a number" >&2; exit 1; }
# strip writes the time stamp of a Windows program anew: this one.
SOURCE_DATE_EPOCH=$epoch cmake --install "$build" --prefix "$stage" --strip >/dev/null
# The install names the program's folder after its machine.
if [ -f "$stage/x86_64/jetzt.exe" ]; then
  arch=x64
elif [ -f "$stage/i686/jetzt.exe" ]; then
  arch=x86
else
  echo "msi.sh: $build: no Windows program installed" >&2
  exit 1
fi
sign=$(dirname "$0")/sign.sh
signing=0
"$sign" --enabled && signing=1 || [ $? = 1 ] || exit 1
# The signatures name the program and the build's web address.
JETZT_SIGN_WEBSITE=$(sed -n 's/^JETZT_WEBSITE:[A-Z]*=//p' "$build/CMakeCache.txt")
export JETZT_SIGN_WEBSITE
[ "$signing" = 0 ] || SOURCE_DATE_EPOCH=$epoch "$sign" "$stage"/*/jetzt.exe
out=$(realpath -m "$out")
wxs=$(realpath "$build/generated/jetzt.wxs")

attribute() { sed -n "s/.* $1=\"\([^\"]*\)\".*/\1/p" "$wxs" | head -n 1; }
package_code=$(cmake -DNAMESPACE="$(attribute UpgradeCode)" \
  -DNAME="package $(attribute Version) $epoch" -P "$(dirname "$0")/name_uuid.cmake")
find "$stage" -exec touch -h -d "@$epoch" {} +
at_epoch() {  # at_epoch COMMAND...: COMMAND with its clock frozen at $epoch
  TZ=UTC LD_PRELOAD="$faketime_library${LD_PRELOAD:+:$LD_PRELOAD}" \
    FAKETIME="$(TZ=UTC date -d "@$epoch" '+%Y-%m-%d %H:%M:%S')" "$@"
}

# The program's version and languages from its version resource, for the
# File table (wixl leaves them empty): Windows Installer replaces an
# installed file of the same name by version. A file hash is for unversioned
# files only, so the program's goes.
program_version=$("$(dirname "$0")/file_version.py" "$stage"/*/jetzt.exe)
read -r program_version program_languages <<<"$program_version"

rm -f "$out"
# wixl finds the files of the source relative to the folder it runs in.
(cd "$stage" && at_epoch wixl --arch "$arch" -o "$out" "$wxs")
at_epoch msibuild "$out" \
  -q 'CREATE TABLE `Environment` (`Environment` CHAR(72) NOT NULL, `Name` CHAR(255) NOT NULL LOCALIZABLE, `Value` CHAR(255) LOCALIZABLE, `Component_` CHAR(72) NOT NULL PRIMARY KEY `Environment`)' \
  -q "INSERT INTO \`Environment\` (\`Environment\`, \`Name\`, \`Value\`, \`Component_\`) VALUES ('PathEntry', '=-*PATH', '[~];[INSTALLDIR]', 'Program')" \
  -q "INSERT INTO \`InstallExecuteSequence\` (\`Action\`, \`Sequence\`) VALUES ('RemoveEnvironmentStrings', 3300)" \
  -q "INSERT INTO \`InstallExecuteSequence\` (\`Action\`, \`Sequence\`) VALUES ('WriteEnvironmentStrings', 5200)" \
  -q "UPDATE \`File\` SET \`Version\` = '$program_version', \`Language\` = '$program_languages' WHERE \`File\` = 'jetzt.exe'" \
  -q "DELETE FROM \`MsiFileHash\` WHERE \`File_\` = 'jetzt.exe'"
# msibuild -s sets subject, author, template and package code together.
# wixl writes language 1033 into the template ("x64;1033") whatever the
# product's: the template takes the product's language.
summary() { msiinfo suminfo "$out" | sed -n "s/^$1: //p"; }
template=$(summary Template)
at_epoch msibuild "$out" -s "$(summary Subject)" "$(summary Author)" \
  "${template%%;*};$(attribute Language)" "{$package_code}"
[ "$signing" = 0 ] || SOURCE_DATE_EPOCH=$epoch "$sign" "$out"
