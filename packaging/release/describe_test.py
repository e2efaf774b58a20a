import os
import struct
import tempfile
import unittest
import zipfile

import describe


def pe(machine):
    """The first bytes of a PE file for MACHINE, as far as pe_machine reads."""
    head = bytearray(0x40)
    head[:2] = b"MZ"
    struct.pack_into("<I", head, 0x3C, 0x40)
    return bytes(head) + b"PE\0\0" + struct.pack("<H", machine) + bytes(18)


class FakeTools:
    """The tool chain of a Windows build: one compiler a preset, one part."""

    def __init__(self, properties=None):
        self.properties = properties or {}

    def package_of_file(self, path):
        return "g++-mingw-w64-" + os.path.basename(path)

    def package_field(self, package, field):
        return {"Version": "12.2.0-14+deb12u1+25.2+b1", "Architecture": "amd64",
                "Maintainer": "Someone <someone@example.org>"}[field]

    def compiler_version(self, cxx):
        return "12-posix"

    def parts(self, cxx):
        return [{"name": "libgcc", "version": "12.2.0", "licence": "GPL-3.0-or-later WITH GCC-exception-3.1",
                 "cpe": "gnu:gcc", "debian_package": "gcc-" + os.path.basename(cxx),
                 "debian_version": "12.2.0-14+deb12u1+25.2+b1", "debian_architecture": "amd64",
                 "supplier": "Someone <someone@example.org>"}]

    def msi_table(self, path, table):
        if table == "Property":
            return [[k, v] for k, v in self.properties.items()]
        return [["TARGETDIR", "", "SourceDir"], ["ProgramFilesFolder", "TARGETDIR", "."],
                ["INSTALLDIR", "ProgramFilesFolder", "jetzt"]]

    def msi_files(self, path):
        return {"jetzt/jetzt.exe": pe(0x14C)}


class DescribeTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)
        for preset in ("windows-x86", "windows-x64"):
            os.makedirs(os.path.join(self.folder.name, "builds", preset))
            with open(os.path.join(self.folder.name, "builds", preset, "CMakeCache.txt"), "w") as stream:
                stream.write(f"JETZT_CXX_COMPILER:INTERNAL=/usr/bin/{preset}-g++\n")

    def describer(self, tools):
        return describe.Describer(tools, os.path.join(self.folder.name, "builds"))

    def test_archive_programs_by_their_pe_machine(self):
        path = os.path.join(self.folder.name, "jetzt-1.01-windows.zip")
        with zipfile.ZipFile(path, "w") as archive:
            archive.writestr("jetzt-1.01-windows/i686/jetzt.exe", pe(0x14C))
            archive.writestr("jetzt-1.01-windows/x86_64/jetzt.exe", pe(0x8664))
            archive.writestr("jetzt-1.01-windows/LICENSE.txt", "MIT")
        describer = self.describer(FakeTools())
        package = describer.package(self.folder.name, "jetzt-1.01-windows.zip")
        self.assertEqual([(p["path"], p["architecture"]) for p in package["programs"]],
                         [("jetzt-1.01-windows/i686/jetzt.exe", "x86"), ("jetzt-1.01-windows/x86_64/jetzt.exe", "x64")])
        self.assertEqual(package["licence"], "MIT AND GPL-3.0-or-later WITH GCC-exception-3.1")
        # Each program's compiler and parts are those of its own build.
        compilers = {p["architecture"]: describer.compilers[p["compiler"]] for p in package["programs"]}
        self.assertEqual(compilers["x86"]["debian_package"], "g++-mingw-w64-windows-x86-g++")
        self.assertEqual(compilers["x64"]["version"], "12.2.0")
        parts = {p["architecture"]: describer.parts[p["parts"][0]] for p in package["programs"]}
        self.assertEqual(parts["x64"]["debian_package"], "gcc-windows-x64-g++")

    def test_installer_as_msiinfo_reads_it(self):
        path = os.path.join(self.folder.name, "jetzt-1.01-windows-x86.msi")
        open(path, "wb").close()
        properties = {"ProductCode": "{P}", "UpgradeCode": "{U}", "ProductName": "jetzt 1.01 (x86)",
                      "ProductVersion": "1.1.0", "Manufacturer": "M", "ALLUSERS": "1"}
        package = self.describer(FakeTools(properties)).package(self.folder.name, "jetzt-1.01-windows-x86.msi")
        self.assertEqual(package["architecture"], "x86")
        self.assertEqual(package["installer"], {
            "product_code": "{P}", "upgrade_code": "{U}", "product_name": "jetzt 1.01 (x86)",
            "product_version": "1.1.0", "manufacturer": "M", "all_users": "1",
            "install_folder_property": "INSTALLDIR", "default_install_location": "%ProgramFiles(x86)%\\jetzt"})


    def test_source_archive_of_this_version_only(self):
        folder = self.folder.name
        self.assertIsNone(describe.source_archive(folder, "1.01"))
        with open(os.path.join(folder, "jetzt-1.00.tar.gz"), "wb") as stream:
            stream.write(b"older")
        self.assertIsNone(describe.source_archive(folder, "1.01"))
        with open(os.path.join(folder, "jetzt-1.01.tar.gz"), "wb") as stream:
            stream.write(b"source")
        source = describe.source_archive(folder, "1.01")
        self.assertEqual((source["file"], source["sha256"]), ("jetzt-1.01.tar.gz", describe.sha256(b"source")))
        self.assertTrue(source["licence"].startswith("MIT AND "), source["licence"])


class ParseTest(unittest.TestCase):
    def test_pe_machine(self):
        self.assertEqual([describe.pe_machine(pe(m)) for m in (0x14C, 0x8664)], ["x86", "x64"])
        for data in (b"\x7fELF" + bytes(100), pe(0x1234)):
            with self.assertRaises(ValueError):
                describe.pe_machine(data)

    def test_depends(self):
        self.assertEqual(describe.parse_depends("libc6 (>= 2.35), tzdata, libfoo:any (<< 3-1)"), [
            {"package": "libc6", "relation": ">=", "version": "2.35"},
            {"package": "tzdata", "relation": None, "version": None},
            {"package": "libfoo", "relation": "<<", "version": "3-1"}])
        with self.assertRaises(ValueError):
            describe.parse_depends("libc6 | musl")

    def test_install_folder(self):
        rows = [["TARGETDIR", "", "SourceDir"], ["ProgramFiles64Folder", "TARGETDIR", "."],
                ["INSTALLDIR", "ProgramFiles64Folder", "JETZT~1|jetzt"]]
        self.assertEqual(describe.install_folder(rows), ("INSTALLDIR", "%ProgramFiles%\\jetzt"))
        with self.assertRaises(ValueError):
            describe.install_folder(rows[:2])

    def test_msiinfo_table(self):
        text = "Property\tValue\r\ns72\tl0\r\nProperty\tProperty\r\nALLUSERS\t1\r\nProductVersion\t1.1.0\r\n"
        self.assertEqual(describe.parse_table(text), [["ALLUSERS", "1"], ["ProductVersion", "1.1.0"]])


if __name__ == "__main__":
    unittest.main()
