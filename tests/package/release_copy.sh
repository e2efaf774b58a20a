# A copy of the checkout that holds only what tools/release.sh reads before
# it builds (no CMake project), so that a check the release makes only
# after building fails there. Source it after opening.sh's begin, with
# $root the checkout.
#
#   release_copy DIR     DIR/tools/release.sh and what it reads first
#   commit_copy DIR      DIR made a git repository with one commit of it all
release_copy() {  # release_copy DIR
  mkdir -p "$1/tools/ci" "$1/packaging/windows" &&
    cp "$root/tools/release.sh" "$root/tools/release_folder.py" "$1/tools/" &&
    cp "$root/tools/ci/jobs.sh" "$1/tools/ci/" &&
    cp "$root/packaging/windows/sign.sh" "$1/packaging/windows/" &&
    cp "$root/packaging/openpgp.sh" "$1/packaging/" ||
    fail "copying what tools/release.sh reads first into $1"
}
commit_copy() {  # commit_copy DIR
  git -C "$1" init -q && git -C "$1" add . &&
    git -C "$1" -c user.name=test -c user.email=test@jetzt.test commit -qm copy ||
    fail "making a commit of $1"
}
