#!/usr/bin/env bash
# What tools/release.sh refuses before it builds, and the release folder it
# takes. Each refusal (an unknown group, a release folder that is the
# checkout, holds it, is / or holds files of someone else's, a
# SOURCE_DATE_EPOCH that some format of the release cannot hold) is one
# line naming the setting, a status other than 0, and nothing written. The
# script runs in a copy of the checkout that holds only what it reads
# before building (no CMake project): a refusal that came too late fails
# there, and writes into that copy, not into the real build folders.
# Then the folder of an earlier release: accepted as it was written,
# refused with a file added, changed or linked; a new release into it
# (tools/release_folder.py publish) replaces exactly the earlier one's
# files, subfolders too, and leaves nothing of it that it does not write
# again. And the published addresses left at their examples, each named in
# one line.
# Usage: release_args_test.sh
set -u
. "$(dirname "${BASH_SOURCE[0]}")/../e2e/opening.sh"
need_command python3 python3
need_command git git
begin
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

. "$root/tests/package/release_copy.sh"
checkout=$work/top/checkout
release_copy "$checkout"
mkdir -p "$work/caller/relative" "$checkout/relative"
# A commit: where SOURCE_DATE_EPOCH is unset, the release takes its time,
# and the source archive is made of it.
commit_copy "$checkout"
release=$checkout/tools/release.sh
# A folder of someone else's, and one that a relative -o from the checkout
# would name but that the caller's folder does not hold.
mkdir -p "$work/foreign/sub"
echo keep >"$work/foreign/notes.txt"
echo keep >"$work/foreign/sub/more.txt"
echo keep >"$work/caller/relative/mine.txt"
unset JETZT_SIGN_PKCS12 JETZT_SIGN_CERT JETZT_SIGN_KEY JETZT_SIGN_PASSWORD \
  JETZT_CONTACT_EMAIL JETZT_WEBSITE JETZT_RELEASE_URL CMAKE_BUILD_PARALLEL_LEVEL
export SOURCE_DATE_EPOCH=1767225600

# Every path, kind, size, time and hash of the scratch folder but the
# test's own notes ($notes).
notes=$work/notes
mkdir "$notes"
snapshot() {
  (cd "$work" && find . -path ./notes -prune -o -printf '%p %y %s %T@\n' | LC_ALL=C sort &&
    find . -path ./notes -prune -o -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum)
}

# the setting named in the one line, as it says it | environment | arguments (run in the
# caller's folder, $work/caller, unless they start with "in the checkout:")
refusals=(
  "group|-|linux keine-gruppe"
  "-o|-|-o"
  "-o $checkout: must not be /, the checkout|-|in the checkout: -o ."
  "-o $work/top: must not be /, the checkout|-|in the checkout: -o .."
  "-o $checkout: must not be /, the checkout|-|-o ../top/checkout/tools/.."
  "-o $work: must not be /, the checkout|-|-o .."
  "-o /: must not be /, the checkout|-|-o /"
  "-o $work/foreign: holds notes.txt,|-|-o $work/foreign"
  "-o $work/caller/relative: holds mine.txt,|-|-o relative"
  "-o $checkout/build/dist/x: must not be|-|-o $checkout/build/dist/x"
  "option|-|--bogus"
  "SOURCE_DATE_EPOCH|SOURCE_DATE_EPOCH=abc|-o $work/new"
  "SOURCE_DATE_EPOCH|SOURCE_DATE_EPOCH=1700000000.5|-o $work/new"
  "SOURCE_DATE_EPOCH|SOURCE_DATE_EPOCH=5000000000|-o $work/new"
  "SOURCE_DATE_EPOCH|SOURCE_DATE_EPOCH=4294967296|-o $work/new"
  "SOURCE_DATE_EPOCH|SOURCE_DATE_EPOCH=315532799|-o $work/new"
  "SOURCE_DATE_EPOCH|SOURCE_DATE_EPOCH=|-o $work/new"
  "SOURCE_DATE_EPOCH|SOURCE_DATE_EPOCH=0315532800|-o $work/new"
  "SOURCE_DATE_EPOCH|SOURCE_DATE_EPOCH=99999999999999999999999|-o $work/new"
  "CMAKE_BUILD_PARALLEL_LEVEL|CMAKE_BUILD_PARALLEL_LEVEL=many|-o $work/new"
)
snapshot >"$notes/before"
for entry in "${refusals[@]}"; do
  IFS='|' read -r setting variables arguments <<<"$entry"
  [ "$variables" != - ] || variables=
  folder=$work/caller
  [[ "$arguments" != "in the checkout: "* ]] || { folder=$checkout; arguments=${arguments#*: }; }
  status=0
  # shellcheck disable=SC2086 # the variables and arguments are words
  (cd "$folder" && env $variables "$release" $arguments) >"$notes/out" 2>&1 || status=$?
  what="release.sh $arguments${variables:+ with $variables}"
  [ "$status" != 0 ] || fail "$what: status 0"
  [ "$(wc -l <"$notes/out")" = 1 ] && grep -qF -- "$setting" "$notes/out" ||
    fail "$what: not one line naming $setting: $(cat "$notes/out")"
  snapshot >"$notes/after"
  cmp -s "$notes/before" "$notes/after" ||
    fail "$what: wrote $(diff "$notes/before" "$notes/after" | grep '^[<>]' | head -n 3 | tr '\n' ' ')"
done
# An unset SOURCE_DATE_EPOCH is the last commit's time; outside a git
# checkout it has none.
(unset SOURCE_DATE_EPOCH && "$release" --check -o "$work/new") >"$notes/out" 2>&1 ||
  fail "release.sh with SOURCE_DATE_EPOCH unset in a git checkout: $(cat "$notes/out")"
rm -rf "$checkout/.git"
status=0
(unset SOURCE_DATE_EPOCH && "$release" -o "$work/new") >"$notes/out" 2>&1 || status=$?
[ "$status" != 0 ] && grep -qF SOURCE_DATE_EPOCH "$notes/out" ||
  fail "release.sh with SOURCE_DATE_EPOCH unset outside git: status $status, $(cat "$notes/out")"
commit_copy "$checkout"

# A relative -o is the caller's: a new folder there is accepted, although
# the checkout's folder of that name is not empty.
echo keep >"$checkout/relative/theirs.txt"
rm -r "$work/caller/relative"
(cd "$work/caller" && "$release" --check -o relative linux) >"$notes/out" 2>&1 ||
  fail "release.sh --check -o relative (new in the caller's folder): $(cat "$notes/out")"
grep -qF "release folder $work/caller/relative are usable" "$notes/out" ||
  fail "release.sh --check -o relative: $(cat "$notes/out")"

# --- The folder of an earlier release -------------------------------------------------
publish() {  # publish FOLDER FILE=TEXT...: a release of those files into FOLDER
  local stage entry
  mkdir -p "$1/.jetzt-release"
  stage=$(mktemp -d "$1/.jetzt-release/staging.XXXXXX")
  for entry in "${@:2}"; do
    mkdir -p "$(dirname "$stage/${entry%%=*}")"
    printf '%s\n' "${entry#*=}" >"$stage/${entry%%=*}"
  done
  python3 "$checkout/tools/release_folder.py" publish "$stage" "$1" ||
    fail "publishing ${*:2} into $1"
  rm -rf "$stage"
}
listing() {  # listing FOLDER: its files, with their texts, and its folders
  (cd "$1" && find . -path ./.jetzt-release -prune -o -type d -printf '%P/\n' -o -type f -printf '%P=' -exec cat {} \; |
    LC_ALL=C sort)
}
earlier=$work/earlier
publish "$earlier" a.deb=one SHA256SUMS=sums1 apt/dists/stable/Release=r1 apt/pool/main/a.deb=one
expect_bytes "the earlier release" <(listing "$earlier") \
  '/\nSHA256SUMS=sums1\na.deb=one\napt/\napt/dists/\napt/dists/stable/\napt/dists/stable/Release=r1\napt/pool/\napt/pool/main/\napt/pool/main/a.deb=one\n'
"$release" --check -o "$earlier" >"$notes/out" 2>&1 ||
  fail "release.sh --check -o (an earlier release): $(cat "$notes/out")"

# Added, changed or linked: each one refused, and the folder left as it is.
cp -a "$earlier" "$work/kept"
# the change | the name the refusal gives
changes=(
  "echo mine >notes.txt|notes.txt"
  "echo mine >apt/pool/main/notes.txt|apt/pool/main/notes.txt"
  "mkdir apt/mine|apt/mine"
  "echo changed >a.deb|a.deb"
  "ln -s a.deb link.deb|link.deb"
  "mv apt ../moved-apt && ln -s ../moved-apt apt|apt"
  "rm -r .jetzt-release; touch .jetzt-release|.jetzt-release"
)
for entry in "${changes[@]}"; do
  IFS='|' read -r change name <<<"$entry"
  rm -rf "$work/changed" "$work/moved-apt"
  cp -a "$earlier" "$work/changed"
  (cd "$work/changed" && eval "$change")
  snapshot >"$notes/before"
  status=0
  "$release" -o "$work/changed" >"$notes/out" 2>&1 || status=$?
  [ "$status" != 0 ] && [ "$(wc -l <"$notes/out")" = 1 ] && grep -qF -- "holds $name," "$notes/out" ||
    fail "release.sh -o (an earlier release, then: $change): status $status, $(cat "$notes/out")"
  snapshot >"$notes/after"
  cmp -s "$notes/before" "$notes/after" || fail "release.sh -o (an earlier release, then: $change): wrote"
done

# A new release replaces the earlier one's files: changed, new and gone.
publish "$earlier" a.deb=two b.zip=new SHA256SUMS=sums2 apt/dists/stable/Release=r2
expect_bytes "the new release over the earlier one" <(listing "$earlier") \
  '/\nSHA256SUMS=sums2\na.deb=two\napt/\napt/dists/\napt/dists/stable/\napt/dists/stable/Release=r2\nb.zip=new\n'
"$release" --check -o "$earlier" >"$notes/out" 2>&1 ||
  fail "release.sh --check -o (a release over an earlier one): $(cat "$notes/out")"
# A run interrupted while it moves the files in (here: its Nth rename
# fails, for every N) leaves a folder that the next run takes, and that
# run's release is whole.
interrupted() {  # interrupted N STAGE OUT: publish STAGE into OUT, the Nth rename failing
  python3 - "$checkout/tools" "$@" <<'EOF'
import os, sys
sys.path.insert(0, sys.argv[1])
import release_folder
renames, real_replace = [0], os.replace
def replace(source, target):
    renames[0] += 1
    if renames[0] == int(sys.argv[2]):
        raise OSError("interrupted")
    real_replace(source, target)
os.replace = replace
try:
    release_folder.publish(sys.argv[3], sys.argv[4])
except OSError:
    sys.exit(0)
sys.exit(1)
EOF
}
files=(a.deb=three c.msi=new SHA256SUMS=sums3 apt/dists/stable/Release=r3 apt/pool/main/c.deb=new)
want='/\nSHA256SUMS=sums3\na.deb=three\napt/\napt/dists/\napt/dists/stable/\napt/dists/stable/Release=r3\napt/pool/\napt/pool/main/\napt/pool/main/c.deb=new\nc.msi=new\n'
for n in 1 2 3 4 5 6 7; do
  rm -rf "$work/broken"
  cp -a "$earlier" "$work/broken"
  stage=$work/broken/.jetzt-release/staging.test
  for entry in "${files[@]}"; do
    mkdir -p "$(dirname "$stage/${entry%%=*}")"
    printf '%s\n' "${entry#*=}" >"$stage/${entry%%=*}"
  done
  interrupted "$n" "$stage" "$work/broken" || fail "publishing with rename $n failing did not fail"
  rm -rf "$stage"
  # Until the last rename but the record's, nothing looks finished.
  [ "$n" = 7 ] || [ ! -e "$work/broken/SHA256SUMS" ] || fail "rename $n of a release failed: a SHA256SUMS is there"
  "$release" --check -o "$work/broken" >"$notes/out" 2>&1 ||
    fail "release.sh --check -o (rename $n of a release failed): $(cat "$notes/out")"
  publish "$work/broken" "${files[@]}"
  expect_bytes "a release over one whose rename $n failed" <(listing "$work/broken") "$want"
done

# --- The published addresses left at their examples ------------------------------------
# settings | groups | the lines' settings, in order
addresses=(
  "-|linux|JETZT_CONTACT_EMAIL JETZT_WEBSITE JETZT_RELEASE_URL"
  "-|msi|JETZT_CONTACT_EMAIL JETZT_WEBSITE JETZT_WEBSITE JETZT_RELEASE_URL"
  "JETZT_WEBSITE=https://jetzt.test|msi|JETZT_CONTACT_EMAIL"
  "JETZT_CONTACT_EMAIL=a@jetzt.test JETZT_RELEASE_URL=https://jetzt.test/1|msi|JETZT_WEBSITE JETZT_WEBSITE"
  "JETZT_CONTACT_EMAIL=a@jetzt.test JETZT_WEBSITE=https://jetzt.test|linux msi|"
)
for entry in "${addresses[@]}"; do
  IFS='|' read -r variables groups want <<<"$entry"
  [ "$variables" != - ] || variables=
  # shellcheck disable=SC2086 # the variables and groups are words
  env $variables "$release" --check -o "$work/new" $groups >"$notes/out" 2>&1 ||
    fail "release.sh --check $groups with '$variables': $(cat "$notes/out")"
  got=$(grep 'built-in example' "$notes/out" | sed -n 's/.*: set \([A-Z_]*\)=.*/\1/p' | paste -sd ' ')
  [ "$got" = "$want" ] || fail "release.sh --check $groups with '$variables': notes for '$got', not '$want'"
done
[ ! -e "$work/new" ] || fail "release.sh --check made the release folder"

expect_summary "release.sh: refusals before the build, the folder of an earlier release, example addresses"
