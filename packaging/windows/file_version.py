#!/usr/bin/python3
"""Prints the file version and the languages of a Windows program's version
resource in the form of the Version and Language columns of an installer's
File table, e.g. "1.1.0.0 1031": what Windows Installer compares when it
decides whether to replace an installed file.

Reads the resource's fixed part (VS_FIXEDFILEINFO, found by its signature
right after the key VS_VERSION_INFO) and the Translation entry of its
VarFileInfo. Fails with one message when the program has no version
resource.

Usage: file_version.py PROGRAM.exe
"""
import struct
import sys

SIGNATURE = struct.pack("<I", 0xFEEF04BD)
VERSION_KEY = "VS_VERSION_INFO\0".encode("utf-16-le")
TRANSLATION_KEY = "Translation\0".encode("utf-16-le")


def aligned(offset, base):
    """The next offset at a 32-bit boundary counted from the resource's start."""
    return base + (offset - base + 3) // 4 * 4


def version_of(data):
    key = data.find(VERSION_KEY)
    while key >= 0:
        # The key follows the block's length, value length and type (3 words).
        base = key - 6
        fixed = aligned(key + len(VERSION_KEY), base)
        if data[fixed:fixed + 4] == SIGNATURE:
            break
        key = data.find(VERSION_KEY, key + 1)
    else:
        return None
    high, low = struct.unpack_from("<II", data, fixed + 8)
    version = f"{high >> 16}.{high & 0xFFFF}.{low >> 16}.{low & 0xFFFF}"
    (length,) = struct.unpack_from("<H", data, base)
    block = data[base:base + length]
    languages = []
    var = block.find(TRANSLATION_KEY)
    if var >= 6:
        (value_length,) = struct.unpack_from("<H", block, var - 4)
        value = aligned(var + len(TRANSLATION_KEY), 0)
        for index in range(value_length // 4):
            (language,) = struct.unpack_from("<H", block, value + 4 * index)
            languages.append(str(language))
    return version, ",".join(languages)


def main(argv):
    if len(argv) != 2:
        print("usage: file_version.py PROGRAM.exe", file=sys.stderr)
        return 2
    with open(argv[1], "rb") as program:
        found = version_of(program.read())
    if found is None or not found[1]:
        print(f"file_version.py: {argv[1]}: no version resource with a language",
              file=sys.stderr)
        return 1
    print(*found)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
