#!/usr/bin/env bash
# The source archive of a release, RELEASE/jetzt-VERSION.tar.gz
# (packaging/source_archive.sh), as a packager takes it:
# - it holds exactly the files of COMMIT of the checkout CHECKOUT, under one
#   top folder jetzt-VERSION/, with their contents and executable bits;
# - its members are in name order, all of one time, owned by 0:0 (root),
#   and its gzip header holds neither a name nor a time;
# - both bills of materials name it as the release's source with its
#   SHA-256 (SPDX: a package of purpose SOURCE that the release's packages
#   are generated from; CycloneDX: the application's source distribution);
# - unpacked outside any git checkout, with SOURCE_DATE_EPOCH unset, the
#   first command of its README.md builds the program and prints its
#   header and the date.
# Usage: source_archive_test.sh RELEASE CHECKOUT COMMIT
set -u
release=$1 checkout=$2 commit=$3
. "$(dirname "${BASH_SOURCE[0]}")/../e2e/opening.sh"
need_command git git
need_command cmake cmake
need_made "tools/release.sh -o $release" "$release/SHA256SUMS"
begin
shopt -s nullglob
archives=("$release"/jetzt-*.tar.gz)
[ "${#archives[@]}" = 1 ] || { fail "source archives in $release: ${archives[*]}; expected one"; expect_summary; }
archive=${archives[0]}
top=$(basename "$archive" .tar.gz)

# --- What it holds --------------------------------------------------------------------------
mkdir "$work/unpacked" "$work/commit"
tar -xzf "$archive" -C "$work/unpacked" || fail "tar -xzf $archive"
[ "$(ls -A "$work/unpacked")" = "$top" ] || fail "top folders: $(ls -A "$work/unpacked"); expected $top alone"
git -C "$checkout" archive --prefix="$top/" "$commit" | tar -x -C "$work/commit"
diff -r "$work/commit" "$work/unpacked" >"$work/diff" 2>&1 ||
  { fail "the archive is not the files of $commit:"; head -n 20 "$work/diff"; }
(cd "$work/commit" && find . -type f -perm -u+x | LC_ALL=C sort) >"$work/executable.commit"
(cd "$work/unpacked" && find . -type f -perm -u+x | LC_ALL=C sort) >"$work/executable.archive"
same_lines "the executable files" "$work/executable.commit" "$work/executable.archive"

# --- How it is written ------------------------------------------------------------------------
tar --numeric-owner --full-time -tvzf "$archive" >"$work/listing"
awk '{print $2}' "$work/listing" | sort -u >"$work/owners"
[ "$(cat "$work/owners")" = 0/0 ] || fail "owners: $(paste -sd ' ' "$work/owners"); expected 0/0"
awk '{print $4, $5}' "$work/listing" | sort -u >"$work/times"
[ "$(wc -l <"$work/times")" = 1 ] || fail "member times: $(paste -sd ',' "$work/times"); expected one"
tar -tvzf "$archive" | awk '{print $2}' | sort -u >"$work/names"
[ "$(cat "$work/names")" = root/root ] || fail "owner names: $(paste -sd ' ' "$work/names"); expected root/root"
awk '{print substr($1, 1, 1), $1}' "$work/listing" | sort -u |
  grep -vxE 'd drwxr-xr-x|- -rw-r--r--|- -rwxr-xr-x|l lrwxrwxrwx' >"$work/modes" &&
  fail "modes other than 755 and 644: $(paste -sd ' ' "$work/modes")"
# Each folder's members in name order, as tar --sort=name writes them.
tar -tzf "$archive" >"$work/members"
/usr/bin/python3 - "$work/members" <<'EOF' || fail "the members are not in name order"
import sys
names = [line.rstrip("\n").rstrip("/") for line in open(sys.argv[1], encoding="utf-8")]
keys = [name.encode().split(b"/") for name in names]
sys.exit(keys != sorted(keys))
EOF
# gzip header: flags (byte 3) without FNAME (8), time (bytes 4-7) zero.
[ "$(od -An -tx1 -j3 -N5 "$archive" | tr -d ' \n')" = 0000000000 ] ||
  fail "the gzip header holds a name or a time: $(od -An -tx1 -N10 "$archive")"

# --- The bills ----------------------------------------------------------------------------------
/usr/bin/python3 - "$release" "$(basename "$archive")" <<'EOF' || fail "the bills do not name the source archive"
import glob, hashlib, json, os, sys
release, name = sys.argv[1:]
digest = hashlib.sha256(open(os.path.join(release, name), "rb").read()).hexdigest()
faults = []
for path in glob.glob(os.path.join(release, "*.spdx.json")):
    document = json.load(open(path, encoding="utf-8"))
    sources = [p for p in document["packages"] if p.get("packageFileName") == name]
    if len(sources) != 1 or sources[0].get("primaryPackagePurpose") != "SOURCE" or \
            {c["algorithm"]: c["checksumValue"] for c in sources[0].get("checksums", [])}.get("SHA256") != digest:
        faults.append(f"{path}: no package SOURCE {name} with its SHA-256")
        continue
    built = {p["SPDXID"] for p in document["packages"] if p.get("packageFileName", name) != name}
    generated = {r["spdxElementId"] for r in document["relationships"]
                 if r["relationshipType"] == "GENERATED_FROM" and r["relatedSpdxElement"] == sources[0]["SPDXID"]}
    if generated != built:
        faults.append(f"{path}: generated from {name}: {sorted(generated)}, expected {sorted(built)}")
for path in glob.glob(os.path.join(release, "*.cdx.json")):
    document = json.load(open(path, encoding="utf-8"))
    references = [r for r in document["metadata"]["component"].get("externalReferences", [])
                  if r["type"] == "source-distribution"]
    if len(references) != 1 or not references[0]["url"].endswith("/" + name) or \
            {h["alg"]: h["content"] for h in references[0].get("hashes", [])}.get("SHA-256") != digest:
        faults.append(f"{path}: no source distribution {name} with its SHA-256")
if len(glob.glob(os.path.join(release, "*.json"))) < 2:
    faults.append(f"{release}: no bills")
print("\n".join(faults))
sys.exit(bool(faults))
EOF

# --- Built outside a checkout by the README's first command -----------------------------------
source=$work/unpacked/$top
if GIT_CEILING_DIRECTORIES=$work git -C "$source" rev-parse 2>/dev/null; then
  fail "$source is inside a git checkout"
fi
command=$(sed -n '/^    /{s/^    //p;q}' "$source/README.md")
[ -n "$command" ] || fail "README.md has no command in its first lines"
(cd "$source" && env -u SOURCE_DATE_EPOCH GIT_CEILING_DIRECTORIES="$work" bash -c "$command") \
  >"$work/first" 2>&1 || { fail "$command, in the unpacked archive:"; tail -n 20 "$work/first"; }
version=${top#jetzt-}
grep -q "^jetzt V$version " "$work/first" || fail "no header of jetzt $version: $(tail -n 8 "$work/first")"
grep -q '^Datum: ' "$work/first" || fail "no date: $(tail -n 8 "$work/first")"

expect_summary "$(basename "$archive"): the files of $commit, reproducibly packed, in the bills, builds"
