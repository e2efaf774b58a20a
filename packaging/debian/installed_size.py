"""Sets the Installed-Size of a Debian package the way dpkg-gencontrol(1)
counts it, from the files the package holds: each regular file and symlink
its size in KiB rounded up (a hard link's file once), every other entry,
the package's root folder too, 1 KiB. CPack's DEB generator instead adds up
the st_size of every staged file and folder, and a folder's st_size is the
file system's own (4096 bytes on ext4, a few bytes an entry on tmpfs), so
the same files gave another package on another disk.
The package is rewritten in place: the line Installed-Size of its control
file alone changes, every other member and every archive header stays.
Usage: installed_size.py PACKAGE.deb
"""
import gzip
import io
import lzma
import math
import os
import re
import sys
import tarfile

AR_MAGIC = b"!<arch>\n"
AR_HEADER = 60


def die(message):
    print(f"installed_size.py: {message}", file=sys.stderr)
    sys.exit(2)


def ar_members(data):
    """[(header, name, content)] of an ar archive."""
    if not data.startswith(AR_MAGIC):
        die("not a Debian package (no ar archive)")
    members, offset = [], len(AR_MAGIC)
    while offset < len(data):
        header = data[offset:offset + AR_HEADER]
        if len(header) < AR_HEADER or header[58:60] != b"`\n":
            die(f"damaged ar header at byte {offset}")
        size = int(header[48:58])
        name = header[:16].decode("ascii").rstrip(" ").rstrip("/")
        start = offset + AR_HEADER
        members.append((header, name, data[start:start + size]))
        offset = start + size + size % 2
    return members


def ar_archive(members):
    out = bytearray(AR_MAGIC)
    for header, _, content in members:
        out += header[:48] + f"{len(content):<10}".encode("ascii") + header[58:]
        out += content + (b"\n" if len(content) % 2 else b"")
    return bytes(out)


def unpacked(name, content):
    if name.endswith(".gz"):
        return gzip.decompress(content)
    if name.endswith(".xz"):
        return lzma.decompress(content)
    if name.endswith(".tar"):
        return content
    die(f"{name}: a compression this script does not know")


def installed_kib(data_tar):
    """dpkg-gencontrol's count of the tree that data_tar holds."""
    total, root_listed = 0, False
    with tarfile.open(fileobj=io.BytesIO(data_tar)) as tar:
        for member in tar:
            if member.name.strip("./") == "":
                root_listed = True
            if member.isreg():
                total += math.ceil(member.size / 1024)
            elif member.issym():
                total += math.ceil(len(member.linkname.encode()) / 1024)
            elif not member.islnk():  # a hard link's file is counted once
                total += 1
    return total + (0 if root_listed else 1)


def with_installed_size(control_tar, kib):
    """control_tar with ./control's Installed-Size set to kib."""
    source = tarfile.open(fileobj=io.BytesIO(control_tar))
    out = io.BytesIO()
    with source, tarfile.open(fileobj=out, mode="w", format=source.format) as target:
        found = False
        for member in source:
            content = source.extractfile(member).read() if member.isreg() else None
            if member.name.lstrip("./") == "control":
                text, count = re.subn(rb"^Installed-Size: *[0-9]*$", b"Installed-Size: %d" % kib,
                                      content, flags=re.MULTILINE)
                if count != 1:
                    die("the control file has no Installed-Size, or more than one")
                content, member.size, found = text, len(text), True
            target.addfile(member, io.BytesIO(content) if content is not None else None)
        if not found:
            die("the package has no control file")
    return out.getvalue()


def packed(name, content):
    if name.endswith(".gz"):
        return gzip.compress(content, compresslevel=9, mtime=0)
    if name.endswith(".xz"):
        return lzma.compress(content)
    return content


def main(argv):
    if len(argv) != 2:
        die("usage: installed_size.py PACKAGE.deb")
    package = argv[1]
    with open(package, "rb") as file:
        members = ar_members(file.read())
    names = [name for _, name, _ in members]
    data = [m for m in members if m[1].startswith("data.tar")]
    control = [i for i, name in enumerate(names) if name.startswith("control.tar")]
    if len(data) != 1 or len(control) != 1:
        die(f"{package}: not one control.tar and one data.tar ({' '.join(names)})")
    kib = installed_kib(unpacked(data[0][1], data[0][2]))
    header, name, content = members[control[0]]
    control_tar = with_installed_size(unpacked(name, content), kib)
    members[control[0]] = (header, name, packed(name, control_tar))
    partial = package + ".part"
    with open(partial, "wb") as file:
        file.write(ar_archive(members))
    os.replace(partial, package)


if __name__ == "__main__":
    main(sys.argv)
