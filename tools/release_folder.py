#!/usr/bin/python3
"""The release folder of tools/release.sh: whether a folder may take a
release, and moving a finished release into it.

A release folder holds, beside the release, the script's own folder
.jetzt-release: its record "files" has the SHA-256 and the path (relative,
subfolders too) of every file that the release wrote, in sha256sum's
format, and a run stages its files in a folder "staging.*" beside it. A folder may take a release when
it does not exist yet, is empty, or holds nothing but files of an earlier
release as its record lists them, with the same bytes: then those files are
the release's own, and it replaces them. Anything else (a file of the
user's, one changed since, a link, an empty folder of someone else's) is
refused, and so are /, the checkout, a folder that holds it, and the
release's build folder.

Publishing moves the files of a staging folder (on the folder's own file
system, so that each move is a rename) into the release folder: first the
earlier release's SHA256SUMS goes, so that no half-replaced release looks
finished; the record lists the earlier and the new files while they are
swapped, so that an interrupted run leaves a folder that the next one
takes; the earlier files that this release does not write again are
removed, with the folders that held only them; SHA256SUMS comes last, and
then the record of the new files alone.

Usage: release_folder.py check OUT CHECKOUT BUILD_DIR
         status 0 when OUT may take a release, else 2 with one line
       release_folder.py publish STAGE OUT
"""
import hashlib
import os
import sys

OWN = ".jetzt-release"
RECORD = OWN + "/files"
SUMS = "SHA256SUMS"
RECORD_HEADER = "# The files that tools/release.sh wrote into this folder, which its next release replaces.\n"


class Refused(Exception):
    pass


def sha256(path):
    digest = hashlib.sha256()
    with open(path, "rb") as file:
        for block in iter(lambda: file.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest()


def read_record(out):
    """{relative path: set of SHA-256} of the record in out, {} when none."""
    path = os.path.join(out, RECORD)
    if not os.path.lexists(path):
        return {}
    if os.path.islink(path) or not os.path.isfile(path):
        raise Refused(f"{path} is not a file")
    record = {}
    with open(path, encoding="utf-8") as file:
        for line in file:
            if line.startswith("#") or not line.strip():
                continue
            digest, sep, name = line.rstrip("\n").partition("  ")
            if not sep or len(digest) != 64 or not name or name.startswith("/") or ".." in name.split("/"):
                raise Refused(f"{path} is not a record of an earlier release")
            record.setdefault(name, set()).add(digest)
    return record


def write_record(out, stage, entries):
    """Writes the record of entries ([(path, digest)]) into out, by a rename."""
    temporary = os.path.join(stage, os.path.basename(RECORD))
    with open(temporary, "w", encoding="utf-8") as file:
        file.write(RECORD_HEADER)
        for name, digest in sorted(entries):
            file.write(f"{digest}  {name}\n")
    os.replace(temporary, os.path.join(out, RECORD))


def inside(path, folder):
    return path == folder or path.startswith(folder.rstrip("/") + "/")


def check(out, checkout, build_dir):
    out, checkout, build_dir = (os.path.realpath(p) for p in (out, checkout, build_dir))
    if out == "/" or inside(checkout, out):
        raise Refused(f"-o {out}: must not be /, the checkout or a folder that holds it")
    if inside(out, build_dir) or inside(build_dir, out):
        raise Refused(f"-o {out}: must not be, hold or lie in the build folder {build_dir}")
    if not os.path.lexists(out):
        parent = os.path.dirname(out)
        while not os.path.lexists(parent):
            parent = os.path.dirname(parent)
        if not os.path.isdir(parent) or not os.access(parent, os.W_OK | os.X_OK):
            raise Refused(f"-o {out}: {parent} is not a folder that can be written")
        return
    if not os.path.isdir(out):
        raise Refused(f"-o {out}: not a folder")
    if not os.access(out, os.W_OK | os.X_OK):
        raise Refused(f"-o {out}: cannot be written")
    record = read_record(out)
    folders = {os.path.dirname(name) for name in record}
    folders |= {"/".join(f.split("/")[:i]) for f in folders for i in range(1, f.count("/") + 1)}
    for top, dirs, files in os.walk(out):
        if top == out and OWN in dirs:
            dirs.remove(OWN)
            files = files + ([OWN] if os.path.islink(os.path.join(out, OWN)) else [])
        for name in sorted(dirs + files):
            path = os.path.join(top, name)
            relative = os.path.relpath(path, out)
            if os.path.islink(path):
                ours = False
            elif os.path.isdir(path):
                ours = relative in folders
            else:
                ours = os.path.isfile(path) and sha256(path) in record.get(relative, ())
            if not ours:
                raise Refused(f"-o {out}: holds {relative}, which is no file of an earlier release;"
                              " give a new or empty folder, or one that holds a release of this script")


def staged_files(stage):
    """The files of stage, as paths relative to it."""
    names = []
    for top, _, files in os.walk(stage):
        for name in files:
            names.append(os.path.relpath(os.path.join(top, name), stage))
    return sorted(names)


def publish(stage, out):
    old = read_record(out)
    new = {name: sha256(os.path.join(stage, name)) for name in staged_files(stage)}
    if SUMS in old and os.path.isfile(os.path.join(out, SUMS)):
        os.unlink(os.path.join(out, SUMS))
    write_record(out, stage, [(n, d) for n, ds in old.items() for d in ds] + list(new.items()))
    for name in sorted(new, key=lambda n: n == SUMS):
        target = os.path.join(out, name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        os.replace(os.path.join(stage, name), target)
    for name in sorted(set(old) - set(new)):
        target = os.path.join(out, name)
        if os.path.isfile(target) and not os.path.islink(target):
            os.unlink(target)
        folder = os.path.dirname(target)
        while folder != out and os.path.isdir(folder) and not os.listdir(folder):
            os.rmdir(folder)
            folder = os.path.dirname(folder)
    write_record(out, stage, list(new.items()))


def main(argv):
    try:
        if len(argv) == 5 and argv[1] == "check":
            check(*argv[2:])
        elif len(argv) == 4 and argv[1] == "publish":
            publish(os.path.realpath(argv[2]), os.path.realpath(argv[3]))
        else:
            print(__doc__.split("Usage: ")[1], file=sys.stderr, end="")
            return 2
    except Refused as refusal:
        print(f"release.sh: {refusal}", file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
