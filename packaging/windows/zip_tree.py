"""Writes a zip archive of a folder that depends on nothing but the files'
names, contents and modes: its members in the byte order of their names
(a folder's entry before what it holds), whatever order the file system
lists them in; every time SOURCE_DATE_EPOCH, as DOS time in UTC and as a
Unix time (extra field "UT"); modes as on disk; files deflated, folders
stored. The members are named FOLDER's name/PATH; FOLDER itself has no
entry of its own. Without SOURCE_DATE_EPOCH each member keeps its file's
time.
Usage: zip_tree.py ARCHIVE FOLDER
"""
import os
import stat
import struct
import sys
import time
import zipfile

# A DOS time holds the years 1980 to 2107, the Unix time of "UT" 32 bits.
FIRST_TIME = 315532800  # 1980-01-01 00:00:00 UTC
LAST_TIME = 2**32 - 1


def die(message):
    print(f"zip_tree.py: {message}", file=sys.stderr)
    sys.exit(2)


def epoch_from_environment():
    value = os.environ.get("SOURCE_DATE_EPOCH")
    if value is None:
        return None
    if not value.isdigit() or not FIRST_TIME <= int(value) <= LAST_TIME:
        die(f"SOURCE_DATE_EPOCH={value}: must be whole seconds from {FIRST_TIME} (1980) "
            f"to {LAST_TIME}")
    return int(value)


def members(folder):
    """(name in the archive, path on disk) of everything below folder, sorted."""
    top = os.path.basename(os.path.normpath(folder))
    found = []
    for parent, folders, files in os.walk(folder):
        relative = os.path.relpath(parent, folder)
        for name in folders + files:
            path = os.path.join(parent, name)
            member = name if relative == "." else f"{relative}/{name}"
            if stat.S_ISDIR(os.lstat(path).st_mode):
                member += "/"
            found.append((f"{top}/{member}", path))
    return sorted(found)


def entry(name, status, epoch):
    mtime = status.st_mtime_ns // 10**9 if epoch is None else epoch
    info = zipfile.ZipInfo(name, time.gmtime(mtime)[:6])
    info.create_system = 3  # Unix: the mode is in the upper half
    info.external_attr = stat.S_IMODE(status.st_mode) << 16
    if stat.S_ISDIR(status.st_mode):
        info.external_attr |= stat.S_IFDIR << 16
        info.compress_type = zipfile.ZIP_STORED
    else:
        info.external_attr |= stat.S_IFREG << 16
        info.compress_type = zipfile.ZIP_DEFLATED
    info.extra = struct.pack("<HHBI", 0x5455, 5, 1, mtime)  # "UT": the modification time
    return info


def main(argv):
    if len(argv) != 3:
        die("usage: zip_tree.py ARCHIVE FOLDER")
    archive, folder = argv[1:]
    if not os.path.isdir(folder):
        die(f"{folder}: no such folder")
    epoch = epoch_from_environment()
    partial = archive + ".part"
    with zipfile.ZipFile(partial, "w") as output:
        for name, path in members(folder):
            status = os.lstat(path)
            if not (stat.S_ISDIR(status.st_mode) or stat.S_ISREG(status.st_mode)):
                die(f"{path}: neither a file nor a folder")
            if stat.S_ISDIR(status.st_mode):
                output.writestr(entry(name, status, epoch), b"")
            else:
                with open(path, "rb") as source:
                    output.writestr(entry(name, status, epoch), source.read())
    os.replace(partial, archive)


if __name__ == "__main__":
    main(sys.argv)
