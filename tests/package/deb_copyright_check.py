"""Checks a Debian package's copyright file as Debian's own parser reads
copyright-format 1.0 (python3-debian): the header names the format, every
short name of a License field has its text (in its paragraph or in a
stand-alone License paragraph), and the program's paragraph names what is
linked into it, the GCC runtime libraries with their exception, whose text
is there in full, and holds among its copyrights the Free Software
Foundation's as the tool chain's own copyright file states it (its paragraph
"GCC is Copyright (C) YEARS Free Software Foundation, Inc.").
Usage: /usr/bin/python3 deb_copyright_check.py COPYRIGHT_FILE PROGRAM_PATH GCC_COPYRIGHT_FILE
       (GCC_COPYRIGHT_FILE: /usr/share/doc/PACKAGE/copyright of the package
       that holds the libstdc++.a the build links)
Prints one line a fault and ends with 1 where there is one."""
import re
import sys

from debian import copyright as dep5

GCC_LICENCE = "GPL-3+ with GCC-exception-3.1 exception"


def short_names(synopsis):
    return [name for name in re.split(r"\s+(?:and|or)\s+", synopsis.strip()) if name]


def words(text):
    return " ".join(text.split())


def gcc_copyright(gcc_path):
    """The holder and years of GCC's copyright paragraph, on one line."""
    with open(gcc_path, encoding="utf-8") as stream:
        for paragraph in re.split(r"\n[ \t]*\n", stream.read()):
            paragraph = paragraph.strip("\n")
            if paragraph.startswith("GCC is Copyright (C) "):
                return words(paragraph.removeprefix("GCC is Copyright (C) "))
    return None


def main(path, program, gcc_path):
    faults = []
    with open(path, encoding="utf-8") as stream:
        try:
            parsed = dep5.Copyright(stream, strict=True)
        except (dep5.NotMachineReadableError, dep5.MachineReadableFormatError, ValueError) as error:
            print(f"{path}: not copyright-format 1.0: {error}")
            return 1
    texts = {p.license.synopsis: p.license.text for p in parsed.all_license_paragraphs()}
    for paragraph in parsed.all_files_paragraphs():
        licence = paragraph.license
        if licence is None:
            faults.append(f"Files: {' '.join(paragraph.files)}: no License")
            continue
        for name in short_names(licence.synopsis):
            if not licence.text.strip() and not texts.get(name, "").strip():
                faults.append(f"License {name!r} (Files: {' '.join(paragraph.files)}): no text")
    found = parsed.find_files_paragraph(program)
    if found is None or set(short_names(found.license.synopsis)) != {"MIT", GCC_LICENCE}:
        got = found.license.synopsis if found else "no paragraph"
        faults.append(f"{program}: {got}, expected MIT and {GCC_LICENCE}")
    statement = gcc_copyright(gcc_path)
    if statement is None:
        faults.append(f"{gcc_path}: no paragraph \"GCC is Copyright (C) ...\"")
    elif found is not None and statement not in words(found.copyright or ""):
        faults.append(f"{program}: Copyright without \"{statement}\" ({gcc_path})")
    exception = texts.get(GCC_LICENCE, "")
    if "GCC RUNTIME LIBRARY EXCEPTION" not in exception or not exception.rstrip().endswith(
            "requirements of the license of GCC."):
        faults.append(f"License {GCC_LICENCE!r}: the exception's text is not there in full")
    for fault in faults:
        print(f"{path}: {fault}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
