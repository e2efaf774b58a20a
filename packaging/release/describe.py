"""What a release holds, found out once from the built files and the tool
chain that built them, and written as one description (release.json) from
which every bill of materials and manifest is made:

  settings   version, website, vendor, release_url (where the files are
             published), epoch (SOURCE_DATE_EPOCH), copyright (LICENSE's line)
  packages   each .deb, .zip and .msi of the folder: file, kind, architecture,
             sha256, licence (of all it holds), programs (path, architecture,
             sha256 of the bytes shipped, compiler, parts linked in),
             requires (what a .deb's Depends names, as runtime ids), and for
             an installer what msiinfo reads from it (installer)
  parts      the tool chain's parts linked into programs
             (packaging/third_party.sh parts), each with an id
  compilers  the compilers that built the programs, each with an id
  runtime    the libraries a .deb needs on the system (glibc), each with an id
  source     the source archive jetzt-VERSION.tar.gz (packaging/source_archive.sh),
             where the folder holds it: file, sha256, licence (of all it
             holds: jetzt's own and that of the published schemas the tests
             carry)
"""
import hashlib
import io
import json
import os
import re
import struct
import subprocess
import tarfile
import tempfile
import zipfile

import identifiers

JETZT_LICENCE = "MIT"
# The licences of the files of other projects that the source archive
# carries (tests/package/schemas/*/LICENSE), besides jetzt's own.
SOURCE_LICENCES = ["Apache-2.0", "(Unlicense OR MIT)", "CC-BY-3.0"]
# The build (tools/release.sh: BUILDS/PRESET) of the programs of each system
# and architecture.
PRESETS = {("linux", "amd64"): "release", ("linux", "arm64"): "linux-arm64",
           ("linux", "armhf"): "linux-armhf", ("windows", "x86"): "windows-x86",
           ("windows", "x64"): "windows-x64"}
# Debian packages a .deb depends on that the bills name as the upstream
# project: package -> (name, the NVD's VENDOR:PRODUCT).
RUNTIME = {"libc6": ("glibc", "gnu:glibc")}
PE_MACHINES = {0x14C: "x86", 0x8664: "x64", 0xAA64: "arm64"}
# winget's names of the folders an installer's directory can start from.
PROGRAM_FILES = {"ProgramFiles64Folder": "%ProgramFiles%", "ProgramFilesFolder": "%ProgramFiles(x86)%"}


def sha256(data):
    return hashlib.sha256(data).hexdigest()


def ident(*words):
    """An id made of words: letters, digits, '.' and '-' only."""
    return re.sub(r"[^A-Za-z0-9.-]", "-", "-".join(words))


def pe_machine(data):
    """The architecture a Windows program's PE header names."""
    if data[:2] != b"MZ":
        raise ValueError("not a PE file")
    (offset,) = struct.unpack_from("<I", data, 0x3C)
    if data[offset:offset + 4] != b"PE\0\0":
        raise ValueError("no PE header")
    (machine,) = struct.unpack_from("<H", data, offset + 4)
    if machine not in PE_MACHINES:
        raise ValueError(f"PE machine {machine:#x}")
    return PE_MACHINES[machine]


def parse_depends(text):
    """A Depends field as [{package, relation, version}] (no alternatives)."""
    result = []
    for entry in filter(None, (part.strip() for part in text.split(","))):
        match = re.fullmatch(r"([a-z0-9][a-z0-9+.-]*)(?::\S+)?\s*(?:\(\s*([<>=]+)\s*([^)\s]+)\s*\))?", entry)
        if not match:
            raise ValueError(f"Depends: {entry!r}")
        result.append({"package": match.group(1), "relation": match.group(2), "version": match.group(3)})
    return result


def parse_table(text):
    """An msiinfo export: rows as lists, after the three header lines."""
    lines = [line.rstrip("\r") for line in text.splitlines()]
    return [line.split("\t") for line in lines[3:] if line]


def install_folder(directories):
    """From the rows (Directory, Directory_Parent, DefaultDir) of an
    installer's Directory table: the public property of the folder the
    program goes to and its default place, e.g. ("INSTALLDIR",
    "%ProgramFiles%\\jetzt")."""
    for directory, parent, default in directories:
        if parent in PROGRAM_FILES and directory.isupper():
            return directory, PROGRAM_FILES[parent] + "\\" + default.split("|")[-1]
    raise ValueError("no folder under Program Files in the Directory table")


class Tools:
    """The programs the description asks: dpkg, msitools, the compilers,
    packaging/third_party.sh."""

    def __init__(self, source):
        self.source = source

    def run(self, *command):
        return subprocess.run(command, check=True, capture_output=True, text=True).stdout

    def deb_field(self, path, field):
        return self.run("dpkg-deb", "-f", path, field).strip()

    def deb_data(self, path):
        return subprocess.run(["dpkg-deb", "--fsys-tarfile", path], check=True, capture_output=True).stdout

    def package_field(self, package, field):
        """A field of an installed package; of its first instance where it
        is installed for several architectures (libc6 with i386)."""
        lines = self.run("dpkg-query", "-W", f"-f=${{{field}}}\n", package).splitlines()
        return lines[0] if lines else ""

    def package_of_file(self, path):
        """The package that holds PATH, as dpkg names it (NAME or NAME:ARCH)."""
        return self.run("dpkg-query", "-S", os.path.realpath(path)).splitlines()[0].partition(": ")[0]

    def msi_table(self, path, table):
        return parse_table(self.run("msiinfo", "export", path, table))

    def msi_files(self, path):
        """{name: bytes} of the .exe files an installer holds."""
        with tempfile.TemporaryDirectory() as folder:
            self.run("msiextract", "-C", folder, path)
            found = {}
            for top, _, names in os.walk(folder):
                for name in sorted(names):
                    if name.endswith(".exe"):
                        with open(os.path.join(top, name), "rb") as stream:
                            found[os.path.relpath(os.path.join(top, name), folder)] = stream.read()
            return found

    def parts(self, cxx):
        text = self.run(os.path.join(self.source, "packaging", "third_party.sh"), "parts", cxx)
        return [json.loads(line) for line in text.splitlines() if line.strip()]

    def compiler_version(self, cxx):
        return self.run(cxx, "-dumpfullversion").strip()


class Describer:
    def __init__(self, tools, builds):
        self.tools, self.builds = tools, builds
        self.parts, self.compilers, self.runtime = {}, {}, {}
        self.cxx_parts = {}
        self.presets = {}  # the builds of the programs, in the order met

    def setting(self, preset, file, pattern):
        """The first match of PATTERN (one group) in the build's FILE."""
        with open(os.path.join(self.builds, preset, file), encoding="utf-8") as stream:
            for line in stream:
                match = re.match(pattern, line.rstrip("\n"))
                if match:
                    return match.group(1)
        raise KeyError(f"{preset}: no {pattern} in {file}")

    def cache(self, preset, name):
        return self.setting(preset, "CMakeCache.txt", rf"{re.escape(name)}:[A-Z]*=(.*)$")

    def cpack(self, preset, name):
        return self.setting(preset, "CPackConfig.cmake", rf'set\({re.escape(name)} "(.*)"\)$')

    def compiler(self, preset):
        cxx = self.cache(preset, "JETZT_CXX_COMPILER")
        package = self.tools.package_of_file(cxx)
        debian_version = self.tools.package_field(package, "Version")
        version = self.tools.compiler_version(cxx)
        if not re.fullmatch(r"[0-9]+(\.[0-9]+)+", version):
            # A Debian cross compiler says "12-posix": its package's version tells.
            version = identifiers.upstream_version(debian_version)
        entry = {"name": "GCC", "command": os.path.basename(cxx), "version": version,
                 "cpe": "gnu:gcc", "debian_package": package.split(":")[0], "debian_version": debian_version,
                 "debian_architecture": self.tools.package_field(package, "Architecture"),
                 "supplier": self.tools.package_field(package, "Maintainer")}
        entry["id"] = ident("compiler", entry["debian_package"], debian_version, entry["debian_architecture"])
        self.compilers.setdefault(entry["id"], entry)
        if entry["id"] not in self.cxx_parts:
            ids = []
            for part in self.tools.parts(cxx):
                part["id"] = ident("part", part["name"], part["debian_package"], part["debian_version"],
                                   part["debian_architecture"])
                self.parts.setdefault(part["id"], part)
                ids.append(part["id"])
            self.cxx_parts[entry["id"]] = ids
        return entry["id"]

    def program(self, system, path, architecture, data):
        preset = PRESETS[(system, architecture)]
        self.presets.setdefault(preset)
        compiler = self.compiler(preset)
        parts = self.cxx_parts[compiler]
        return {"path": path, "architecture": architecture, "sha256": sha256(data), "compiler": compiler,
                "parts": parts,
                "licence": identifiers.combined_licence([JETZT_LICENCE] + [self.parts[p]["licence"] for p in parts])}

    def deb(self, path):
        architecture = self.tools.deb_field(path, "Architecture")
        programs = []
        with tarfile.open(fileobj=io.BytesIO(self.tools.deb_data(path))) as archive:
            for member in sorted(archive.getmembers(), key=lambda m: m.name):
                name = member.name.lstrip("./")
                if member.isfile() and name.startswith("usr/bin/"):
                    programs.append(self.program("linux", name, architecture,
                                                 archive.extractfile(member).read()))
        requires = []
        for depends in parse_depends(self.tools.deb_field(path, "Depends")):
            if depends["package"] not in RUNTIME:
                continue
            name, cpe = RUNTIME[depends["package"]]
            entry = {"name": name, "version": depends["version"], "relation": depends["relation"],
                     "cpe": cpe, "debian_package": depends["package"], "debian_architecture": architecture,
                     "supplier": self.tools.package_field(depends["package"], "Maintainer")}
            entry["id"] = ident("runtime", depends["package"], depends["version"] or "any", architecture)
            self.runtime.setdefault(entry["id"], entry)
            requires.append(entry["id"])
        return {"kind": "deb", "architecture": architecture, "programs": programs, "requires": requires}

    def zip(self, path):
        programs = []
        with zipfile.ZipFile(path) as archive:
            for name in sorted(archive.namelist()):
                if name.endswith(".exe"):
                    data = archive.read(name)
                    programs.append(self.program("windows", name, pe_machine(data), data))
        return {"kind": "zip", "architecture": " ".join(p["architecture"] for p in programs),
                "programs": programs}

    def msi(self, path):
        properties = {row[0]: row[1] for row in self.tools.msi_table(path, "Property") if len(row) > 1}
        folder, location = install_folder(self.tools.msi_table(path, "Directory"))
        programs = [self.program("windows", name, pe_machine(data), data)
                    for name, data in sorted(self.tools.msi_files(path).items())]
        if len({p["architecture"] for p in programs}) != 1:
            raise ValueError(f"{path}: programs {[p['path'] for p in programs]} of no one architecture")
        installer = {"product_code": properties["ProductCode"], "upgrade_code": properties["UpgradeCode"],
                     "product_name": properties["ProductName"], "product_version": properties["ProductVersion"],
                     "manufacturer": properties["Manufacturer"], "all_users": properties.get("ALLUSERS", ""),
                     "install_folder_property": folder, "default_install_location": location}
        return {"kind": "msi", "architecture": programs[0]["architecture"], "programs": programs,
                "installer": installer}

    def package(self, folder, name):
        path = os.path.join(folder, name)
        entry = {"file": name}
        entry.update(getattr(self, name.rsplit(".", 1)[1])(path))
        with open(path, "rb") as stream:
            entry["sha256"] = sha256(stream.read())
        entry["licence"] = identifiers.combined_licence(
            [JETZT_LICENCE] + [program["licence"] for program in entry["programs"]])
        return entry


def copyright_line(source):
    with open(os.path.join(source, "LICENSE"), encoding="utf-8") as stream:
        return next(line.strip() for line in stream if line.startswith("Copyright"))


def source_archive(folder, version):
    """The source archive of the release in FOLDER, or None where it has none."""
    name = f"jetzt-{version}.tar.gz"
    path = os.path.join(folder, name)
    if not os.path.isfile(path):
        return None
    with open(path, "rb") as stream:
        digest = sha256(stream.read())
    return {"file": name, "sha256": digest,
            "licence": identifiers.combined_licence([JETZT_LICENCE] + SOURCE_LICENCES)}


def describe(folder, builds, source, environment, tools=None):
    """The description of the packages in FOLDER, built in BUILDS/PRESET."""
    describer = Describer(tools or Tools(source), builds)
    names = sorted(n for n in os.listdir(folder) if n.endswith((".deb", ".zip", ".msi")))
    packages = [describer.package(folder, name) for name in names]
    # The settings of the build of the first program: every build of one
    # release has the same.
    presets = list(describer.presets)
    if not presets:
        raise ValueError(f"{folder}: no program in a package")
    version = describer.cpack(presets[0], "CPACK_PACKAGE_VERSION")
    website = describer.cache(presets[0], "JETZT_WEBSITE")
    settings = {"version": version, "website": website,
                "vendor": describer.cpack(presets[0], "CPACK_PACKAGE_VENDOR"),
                "release_url": (environment.get("JETZT_RELEASE_URL") or f"{website}/releases/{version}").rstrip("/"),
                "epoch": int(environment["SOURCE_DATE_EPOCH"]),
                "licence": JETZT_LICENCE, "copyright": copyright_line(source)}
    description = {"settings": settings, "packages": packages,
                   "parts": sorted(describer.parts.values(), key=lambda p: p["id"]),
                   "compilers": sorted(describer.compilers.values(), key=lambda c: c["id"]),
                   "runtime": sorted(describer.runtime.values(), key=lambda r: r["id"])}
    archive = source_archive(folder, version)
    if archive:
        description["source"] = archive
    return description
