#!/usr/bin/env bash
# Makes the Windows installer of one configured and built Windows build
# (preset windows-x86 or windows-x64): installs the build stripped into a
# staging folder, has wixl build the .msi from the build's jetzt.wxs, then
# adds what wixl cannot express, with msibuild: the Environment table that
# appends the install folder to the system PATH on install and takes it out
# again on uninstall, and the two actions that apply it.
# Usage: msi.sh BUILD_DIR OUTPUT.msi
set -euo pipefail
build=$1 out=$2
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cmake --install "$build" --prefix "$stage" --strip >/dev/null
# The install names the program's folder after its machine.
if [ -f "$stage/x86_64/jetzt.exe" ]; then
  arch=x64
elif [ -f "$stage/i686/jetzt.exe" ]; then
  arch=x86
else
  echo "msi.sh: $build: no Windows program installed" >&2
  exit 1
fi
out=$(realpath -m "$out")
wxs=$(realpath "$build/generated/jetzt.wxs")
rm -f "$out"
# wixl finds the files of the source relative to the folder it runs in.
(cd "$stage" && wixl --arch "$arch" -o "$out" "$wxs")
msibuild "$out" \
  -q 'CREATE TABLE `Environment` (`Environment` CHAR(72) NOT NULL, `Name` CHAR(255) NOT NULL LOCALIZABLE, `Value` CHAR(255) LOCALIZABLE, `Component_` CHAR(72) NOT NULL PRIMARY KEY `Environment`)' \
  -q "INSERT INTO \`Environment\` (\`Environment\`, \`Name\`, \`Value\`, \`Component_\`) VALUES ('PathEntry', '=-*PATH', '[~];[INSTALLDIR]', 'Program')" \
  -q "INSERT INTO \`InstallExecuteSequence\` (\`Action\`, \`Sequence\`) VALUES ('RemoveEnvironmentStrings', 3300)" \
  -q "INSERT INTO \`InstallExecuteSequence\` (\`Action\`, \`Sequence\`) VALUES ('WriteEnvironmentStrings', 5200)"
