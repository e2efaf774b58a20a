"""Checks the bills of materials and the manifests of a release folder
against their published JSON schemas (tests/package/schemas, read offline)
and against the files beside them, as a security team, a catalogue and a
software desk read them:
- every hash is the file's, every address is RELEASE/VERSION/FILE of a file
  beside it;
- winget: each installer entry is the installer's (platform, product and
  upgrade code, what Apps and Features shows, the scope its ALLUSERS gives,
  its public install folder: msiinfo); each portable entry names a program
  of the archive built for the entry's architecture (the PE header); the
  release date is the archive's time; both locales are there;
- Scoop: the programs are in the archive; autoupdate's addresses with this
  version put in are the manifest's own, its hashes those of SHA256SUMS;
- both bills: every package with a supplier, its hash and the licence of all
  it holds; in it every program (taken out of the package here) with the
  hash of the bytes shipped, the compiler that built it, and the tool chain's
  parts linked into it, each with its own licence, a supplier, a CPE of its
  upstream version and a canonical purl of the Debian package that dpkg
  knows here; each .deb depending on glibc at the version its Depends names;
- both bills: the source archive jetzt-VERSION.tar.gz, where the folder
  holds it, named as the release's source with its hash and address (SPDX:
  a package of purpose SOURCE, not counted as a release package, that every
  package and program is GENERATED_FROM; CycloneDX: the application's
  source-distribution reference); where it holds none, no source at all.
Usage: /usr/bin/python3 validate_release.py RELEASE_DIR SCHEMA_DIR
Prints one line a fault and ends with 1 where there is one."""
import datetime
import glob
import hashlib
import io
import json
import os
import re
import struct
import subprocess
import sys
import tarfile
import tempfile
import urllib.parse
import zipfile

import jsonschema
import yaml

GCC = "GPL-3.0-or-later WITH GCC-exception-3.1"
# The parts of the tool chain linked into the programs of each kind of
# package: licence, and the NVD's vendor:product.
WINDOWS_PARTS = {"winpthreads": ("MIT AND BSD-3-Clause", "mingw-w64:mingw-w64"),
                 "mingw-w64-runtime": ("ZPL-2.1", "mingw-w64:mingw-w64"),
                 "libgcc": (GCC, "gnu:gcc"), "libstdc++": (GCC, "gnu:gcc"), "libssp": (GCC, "gnu:gcc")}
LINUX_PARTS = {"libgcc": (GCC, "gnu:gcc"), "libstdc++": (GCC, "gnu:gcc")}
JETZT_LICENCE = "MIT"
WINGET = {"version": "manifest.version.1.12.0.json",
          "installer": "manifest.installer.1.12.0.json",
          "defaultLocale": "manifest.defaultLocale.1.12.0.json",
          "locale": "manifest.locale.1.12.0.json"}
PE_MACHINES = {0x14C: "x86", 0x8664: "x64", 0xAA64: "arm64"}

faults = []


def fault(text):
    faults.append(text)


class Schemas:
    """The schemas of SCHEMA_DIR, each known by its $id too, so that a
    reference between them never leaves the folder."""

    def __init__(self, folder):
        self.folder = folder
        self.store = {}
        for path in glob.glob(os.path.join(folder, "*", "*.json")):
            with open(path, encoding="utf-8") as stream:
                schema = json.load(stream)
            self.store[os.path.relpath(path, folder)] = schema
            if "$id" in schema:
                self.store[schema["$id"]] = schema

    def check(self, what, document, name):
        schema = self.store[name]

        def offline(uri):
            raise jsonschema.RefResolutionError(f"{uri}: not in {self.folder}")

        resolver = jsonschema.RefResolver.from_schema(
            schema, store=self.store, handlers={"http": offline, "https": offline})
        validator = jsonschema.validators.validator_for(schema)(schema, resolver=resolver)
        for error in sorted(validator.iter_errors(document), key=lambda e: list(e.path)):
            fault(f"{what}: {'/'.join(map(str, error.path)) or '(top)'}: {error.message}")


def sha256(data):
    return hashlib.sha256(data).hexdigest()


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def pe_machine(data):
    (offset,) = struct.unpack_from("<I", data, 0x3C)
    return PE_MACHINES.get(struct.unpack_from("<H", data, offset + 4)[0], "unknown")


def msi_properties(path):
    rows = [line.rstrip("\r").split("\t") for line in run("msiinfo", "export", path, "Property").splitlines()[3:]]
    return {row[0]: row[1] for row in rows if len(row) > 1}


def msi_directories(path):
    rows = [line.rstrip("\r").split("\t") for line in run("msiinfo", "export", path, "Directory").splitlines()[3:]]
    return {row[0]: row for row in rows if row and row[0]}


def msi_platform(path):
    template = next(line for line in run("msiinfo", "suminfo", path).splitlines() if line.startswith("Template: "))
    return {"x64": "x64", "Intel": "x86"}.get(template.split(" ", 1)[1].split(";")[0])


class Release:
    """The files of the folder, and what is inside its packages."""

    def __init__(self, folder):
        self.folder = folder
        self.hashes = {}
        for name in sorted(os.listdir(folder)):
            path = os.path.join(folder, name)
            if os.path.isfile(path):
                with open(path, "rb") as stream:
                    self.hashes[name] = sha256(stream.read())
        self.packages = {n: h for n, h in self.hashes.items() if n.endswith((".deb", ".zip", ".msi"))}
        self.programs = {name: self.programs_of(name) for name in self.packages}

    def path(self, name):
        return os.path.join(self.folder, name)

    def programs_of(self, name):
        """{path in the package: (SHA-256, architecture)} of its programs."""
        path = self.path(name)
        found = {}
        if name.endswith(".deb"):
            data = subprocess.run(["dpkg-deb", "--fsys-tarfile", path], check=True, capture_output=True).stdout
            with tarfile.open(fileobj=io.BytesIO(data)) as archive:
                for member in archive.getmembers():
                    if member.isfile() and member.name.lstrip("./").startswith("usr/bin/"):
                        found[member.name.lstrip("./")] = (sha256(archive.extractfile(member).read()),
                                                           run("dpkg-deb", "-f", path, "Architecture").strip())
        elif name.endswith(".zip"):
            with zipfile.ZipFile(path) as archive:
                for member in archive.namelist():
                    if member.endswith(".exe"):
                        data = archive.read(member)
                        found[member] = (sha256(data), pe_machine(data))
        else:
            with tempfile.TemporaryDirectory() as folder:
                run("msiextract", "-C", folder, path)
                for top, _, names in os.walk(folder):
                    for file in names:
                        if file.endswith(".exe"):
                            with open(os.path.join(top, file), "rb") as stream:
                                data = stream.read()
                            found[os.path.relpath(os.path.join(top, file), folder)] = (sha256(data), pe_machine(data))
        return found

    def version(self):
        """The version the packages' names give (jetzt-VERSION-..., jetzt_VERSION-1_...)."""
        versions = {re.match(r"jetzt[-_]([0-9.]+)[-_]", name).group(1) for name in self.packages}
        return versions.pop() if len(versions) == 1 else None


def check_address(what, release, url, digest=None):
    """The file an address names: RELEASE/VERSION/FILE, beside the manifest,
    with this hash. Gives its name, or None."""
    head, _, name = url.rpartition("/")
    if name not in release.hashes:
        fault(f"{what}: {url}: no file {name} in {release.folder}")
        return None
    if head.rpartition("/")[2] != release.version():
        fault(f"{what}: {url}: not in a folder {release.version()}/ of the release's version")
    if digest is not None and digest.lower() != release.hashes[name]:
        fault(f"{what}: {name}: hash {digest}, the file's is {release.hashes[name]}")
    return name


def archive_date(release):
    """The date of the Windows archive's entries (SOURCE_DATE_EPOCH, UTC)."""
    for name in release.packages:
        if name.endswith(".zip"):
            with zipfile.ZipFile(release.path(name)) as archive:
                return datetime.date(*archive.infolist()[0].date_time[:3]).isoformat()
    return None


def licence_copyright(release):
    """The copyright line of LICENSE.txt in the Windows archive."""
    for name in release.packages:
        if name.endswith(".zip"):
            with zipfile.ZipFile(release.path(name)) as archive:
                member = next(m for m in archive.namelist() if m.endswith("/LICENSE.txt"))
                text = archive.read(member).decode("utf-8")
                return next(line.strip() for line in text.splitlines() if line.startswith("Copyright"))
    return None


def check_winget(release, schemas):
    manifests = {}
    for path in sorted(glob.glob(os.path.join(release.folder, "*.yaml"))):
        with open(path, encoding="utf-8") as stream:
            manifest = yaml.safe_load(stream)
        kind = manifest.get("ManifestType")
        if kind not in WINGET or kind in manifests:
            fault(f"{os.path.basename(path)}: ManifestType {kind!r}")
            continue
        schemas.check(os.path.basename(path), manifest, os.path.join("winget-1.12.0", WINGET[kind]))
        manifests[kind] = manifest
    if set(manifests) != set(WINGET):
        fault(f"winget: manifests {sorted(manifests)}, expected {sorted(WINGET)}")
        return
    for key in ("PackageIdentifier", "PackageVersion"):
        if len({m.get(key) for m in manifests.values()}) != 1:
            fault(f"winget: {key} differs between the manifests")
    if manifests["version"].get("DefaultLocale") != manifests["defaultLocale"].get("PackageLocale"):
        fault("winget: DefaultLocale is not the locale manifest's PackageLocale")
    for kind, language in (("defaultLocale", "de-DE"), ("locale", "en-US")):
        manifest = manifests[kind]
        if manifest.get("PackageLocale") != language:
            fault(f"winget {kind}: PackageLocale {manifest.get('PackageLocale')}, expected {language}")
        for key in ("Publisher", "License", "LicenseUrl", "ShortDescription", "Description", "Tags"):
            if not manifest.get(key):
                fault(f"winget {kind}: no {key}")
        if manifest.get("Copyright") != licence_copyright(release):
            fault(f"winget {kind}: Copyright {manifest.get('Copyright')!r}, LICENSE.txt says "
                  f"{licence_copyright(release)!r}")
    installer_manifest = manifests["installer"]
    for key in ("InstallModes", "UpgradeBehavior"):
        if not installer_manifest.get(key):
            fault(f"winget installer: no {key}")
    date = archive_date(release)
    if date and str(installer_manifest.get("ReleaseDate")) != date:
        fault(f"winget installer: ReleaseDate {installer_manifest.get('ReleaseDate')}, the archive's is {date}")
    msis = {name for name in release.packages if name.endswith(".msi")}
    portable = set()
    for installer in installer_manifest.get("Installers", []):
        kind = installer.get("InstallerType")
        what = f"winget {installer.get('Architecture')} {kind}"
        name = check_address(what, release, installer.get("InstallerUrl", ""), installer.get("InstallerSha256", ""))
        if name is None:
            continue
        if kind == "msi":
            msis.discard(name)
            check_winget_msi(what, release.path(name), installer)
        elif kind == "zip":
            portable.add(installer.get("Architecture"))
            check_winget_portable(what, release, name, installer)
    for name in sorted(msis):
        fault(f"winget: no installer entry for {name}")
    if any(name.endswith(".zip") for name in release.packages) and portable != {"x86", "x64"}:
        fault(f"winget: portable entries for {sorted(portable)}, expected x64 and x86")


def check_winget_msi(what, path, installer):
    name = os.path.basename(path)
    properties = msi_properties(path)
    if installer.get("Architecture") != msi_platform(path):
        fault(f"{what}: {name} is for {msi_platform(path)}")
    scope = {"1": "machine", None: "user"}.get(properties.get("ALLUSERS"))
    if installer.get("Scope") != scope:
        fault(f"{what}: Scope {installer.get('Scope')}, {name} has ALLUSERS {properties.get('ALLUSERS')}")
    if installer.get("ProductCode") != properties.get("ProductCode"):
        fault(f"{what}: ProductCode {installer.get('ProductCode')}, {name} has {properties.get('ProductCode')}")
    shown = {"ProductCode": properties.get("ProductCode"), "UpgradeCode": properties.get("UpgradeCode"),
             "DisplayName": properties.get("ProductName"), "DisplayVersion": properties.get("ProductVersion"),
             "Publisher": properties.get("Manufacturer")}
    entries = installer.get("AppsAndFeaturesEntries") or [{}]
    for key, value in shown.items():
        if entries[0].get(key) != value:
            fault(f"{what}: AppsAndFeaturesEntries {key} {entries[0].get(key)!r}, {name} has {value!r}")
    match = re.fullmatch(r'([A-Z_][A-Z0-9_.]*)="<INSTALLPATH>"',
                         (installer.get("InstallerSwitches") or {}).get("InstallLocation", ""))
    directories = msi_directories(path)
    if not match or match.group(1) not in directories:
        fault(f"{what}: InstallerSwitches {installer.get('InstallerSwitches')}: no public folder of {name}")
    else:
        folder = directories[match.group(1)]
        location = (installer.get("InstallationMetadata") or {}).get("DefaultInstallLocation", "")
        if not location.endswith("\\" + folder[2].split("|")[-1]):
            fault(f"{what}: DefaultInstallLocation {location!r}, {name} installs into {folder[2]}")


def check_winget_portable(what, release, name, installer):
    programs = release.programs[name]
    for nested in installer.get("NestedInstallerFiles", []):
        member = nested.get("RelativeFilePath", "").replace("\\", "/")
        if member not in programs:
            fault(f"{what}: {member} is not in {name}")
        elif programs[member][1] != installer.get("Architecture"):
            fault(f"{what}: {member} is a program for {programs[member][1]}")


def check_scoop(release, schemas):
    path = os.path.join(release.folder, "jetzt.json")
    with open(path, encoding="utf-8") as stream:
        manifest = json.load(stream)
    schemas.check("jetzt.json", manifest, os.path.join("scoop", "schema.json"))
    architectures = manifest.get("architecture", {})
    if set(architectures) != {"64bit", "32bit"}:
        fault(f"jetzt.json: architectures {sorted(architectures)}")
    autoupdate = manifest.get("autoupdate", {})
    if not manifest.get("checkver") or not autoupdate:
        fault("jetzt.json: no checkver or no autoupdate")
    version = manifest.get("version", "")
    hash_url = autoupdate.get("hash", {}).get("url", "").replace("$version", version)
    if hash_url and check_address("jetzt.json autoupdate hash", release, hash_url) != "SHA256SUMS":
        fault(f"jetzt.json: autoupdate's hashes from {hash_url}, not the release's SHA256SUMS")
    for bits, entry in architectures.items():
        what = f"jetzt.json {bits}"
        name = check_address(what, release, entry.get("url", ""), entry.get("hash", ""))
        if name is None:
            continue
        update = autoupdate.get("architecture", {}).get(bits, {})
        if autoupdate and update.get("url", "").replace("$version", version) != entry.get("url"):
            fault(f"{what}: autoupdate's {update.get('url')} with {version} is not {entry.get('url')}")
        elif autoupdate and version in update.get("url", ""):
            fault(f"{what}: autoupdate's {update.get('url')} names {version} itself, not $version")
        folder = entry.get("extract_dir", manifest.get("extract_dir", ""))
        template = update.get("extract_dir", autoupdate.get("extract_dir"))
        if autoupdate and (template or "").replace("$version", version) != folder:
            fault(f"{what}: autoupdate's extract_dir {template} with {version} is not {folder}")
        program = f"{folder}/{entry.get('bin', manifest.get('bin', ''))}".replace("\\", "/")
        expected = {"64bit": "x64", "32bit": "x86"}[bits]
        if program not in release.programs[name]:
            fault(f"{what}: {program} is not in {name}")
        elif release.programs[name][program][1] != expected:
            fault(f"{what}: {program} is a program for {release.programs[name][program][1]}")


# --- Bills of materials ---------------------------------------------------------
class Node:
    """What a bill says of one package, program or part."""

    def __init__(self, name, version=None, sha256=None, supplier=None, licences=(), purl=None, cpe=None):
        self.name, self.version, self.sha256, self.supplier = name, version, sha256, supplier
        self.licences, self.purl, self.cpe = list(licences), purl, cpe
        self.programs, self.parts, self.requires, self.compilers = [], [], [], []


def licence_terms(expression):
    return sorted(set(expression.split(" AND "))) if isinstance(expression, str) else expression


def check_purl(what, text):
    """A canonical purl of a Debian 12 package, of a version dpkg knows here.
    Gives (package, Debian version) or None."""
    match = re.fullmatch(r"pkg:deb/debian/([^@?#]+)(?:@([^?#]+))?\?([^#]+)", text or "")
    if not match:
        fault(f"{what}: purl {text!r}, not pkg:deb/debian/NAME[@VERSION]?QUALIFIERS")
        return None
    name, version = (urllib.parse.unquote(g) if g else g for g in match.group(1, 2))
    pairs = [pair.partition("=")[::2] for pair in match.group(3).split("&")]
    canonical = (urllib.parse.quote(name, safe=".-_~"), version and urllib.parse.quote(version, safe=".-_~:"))
    if canonical != match.group(1, 2) or [k for k, _ in pairs] != sorted(k for k, _ in pairs):
        fault(f"{what}: purl {text} is not canonical (encoded name and version, sorted qualifiers)")
    qualifiers = dict(pairs)
    if qualifiers.get("distro") != "debian-12" or not qualifiers.get("arch"):
        fault(f"{what}: purl {text}: no arch or no distro=debian-12")
    if version is not None:
        package = f"{name}:{qualifiers.get('arch')}" if qualifiers.get("arch") != "all" else name
        known = subprocess.run(["dpkg-query", "-W", "-f=${Version}", package], capture_output=True, text=True).stdout
        if version != known:
            fault(f"{what}: purl {text}: Debian version {version}, dpkg knows {package} {known or 'not at all'}")
    return name, version


def upstream(debian_version):
    version = debian_version.split(":", 1)[-1]
    return version.rsplit("-", 1)[0] if "-" in version else version


def check_tool_chain_node(what, node, vendor_product):
    """A part or compiler: supplier, CPE and purl, the version the upstream
    part of the Debian package's."""
    if not node.supplier:
        fault(f"{what}: no supplier")
    package = check_purl(what, node.purl)
    if package and package[1] and upstream(package[1]) != node.version:
        fault(f"{what}: version {node.version}, the Debian package {package[1]} is upstream {upstream(package[1])}")
    expected = f"cpe:2.3:a:{vendor_product}:{node.version}:*:*:*:*:*:*:*"
    if node.cpe != expected:
        fault(f"{what}: CPE {node.cpe}, expected {expected}")


def check_bill(what, release, packages):
    """packages: {file name: [Node]} of what the bill lists as release packages."""
    for name, digest in release.packages.items():
        entries = packages.get(name, [])
        if len(entries) != 1:
            fault(f"{what}: {name} listed {len(entries)} times")
            continue
        node = entries[0]
        if node.sha256 != digest:
            fault(f"{what}: {name}: SHA-256 {node.sha256}, the file's is {digest}")
        if not node.supplier:
            fault(f"{what}: {name}: no supplier")
        expected_parts = LINUX_PARTS if name.endswith(".deb") else WINDOWS_PARTS
        contained = " AND ".join(dict.fromkeys(
            " AND ".join([JETZT_LICENCE] + [licence for licence, _ in expected_parts.values()]).split(" AND ")))
        for licence in node.licences:
            if licence_terms(licence) != licence_terms(contained):
                fault(f"{what}: {name}: licence {licence}, it holds {contained}")
        check_programs(what, release, name, node, expected_parts, contained)
        if name.endswith(".deb"):
            check_requires(what, release, name, node)
    for name in sorted(set(packages) - set(release.packages)):
        fault(f"{what}: lists {name}, which is no package of the release")


def check_programs(what, release, name, node, expected_parts, contained):
    listed = {program.sha256: program for program in node.programs}
    for path, (digest, architecture) in release.programs[name].items():
        program = listed.get(digest)
        where = f"{what}: {name}: {path}"
        if program is None:
            fault(f"{where}: no program of its SHA-256 {digest} in the package")
            continue
        if not program.supplier:
            fault(f"{where}: no supplier")
        for licence in program.licences:
            if licence_terms(licence) != licence_terms(contained):
                fault(f"{where}: licence {licence}, it holds {contained}")
        if len(program.compilers) != 1 or not program.compilers[0].version:
            fault(f"{where}: compiler {[c.name for c in program.compilers]}, expected one with its version")
        else:
            check_tool_chain_node(f"{where}: compiler", program.compilers[0], "gnu:gcc")
        parts = {part.name: part for part in program.parts}
        if set(parts) != set(expected_parts):
            fault(f"{where}: links {sorted(parts)}, expected {sorted(expected_parts)}")
        for part_name, part in parts.items():
            licence, vendor_product = expected_parts.get(part_name, (None, None))
            for given in part.licences:
                if licence and given != licence:
                    fault(f"{where}: {part_name} under {given}, expected {licence}")
            if vendor_product:
                check_tool_chain_node(f"{where}: {part_name}", part, vendor_product)
    if len(node.programs) != len(release.programs[name]):
        fault(f"{what}: {name}: {len(node.programs)} programs, the package holds {len(release.programs[name])}")


def check_requires(what, release, name, node):
    depends = run("dpkg-deb", "-f", release.path(name), "Depends")
    match = re.search(r"\blibc6 \(>= ([^)]+)\)", depends)
    glibc = [r for r in node.requires if r.name == "glibc"]
    if not match:
        fault(f"{what}: {name}: Depends {depends.strip()!r} names no libc6 version")
    elif len(glibc) != 1 or glibc[0].version != match.group(1):
        fault(f"{what}: {name}: needs glibc {[g.version for g in glibc]}, its Depends names {match.group(1)}")
    else:
        check_tool_chain_node(f"{what}: {name}: glibc", glibc[0], "gnu:glibc")
        package = check_purl(f"{what}: {name}: glibc", glibc[0].purl)
        if package and package[0] != "libc6":
            fault(f"{what}: {name}: glibc's purl names {package[0]}, not libc6")


def load_bill(path, schemas, schema):
    with open(path, encoding="utf-8") as stream:
        document = json.load(stream)
    schemas.check(os.path.basename(path), document, schema)
    return document


def spdx_packages(document):
    """{file name: [Node]} of the release packages an SPDX document describes."""
    by_id = {p.get("SPDXID"): p for p in document.get("packages", [])}
    related = {}
    for r in document.get("relationships", []):
        related.setdefault((r.get("spdxElementId"), r.get("relationshipType")), []).append(r.get("relatedSpdxElement"))
    tools_of = {}
    for (source, kind), targets in related.items():
        if kind == "BUILD_TOOL_OF":
            for target in targets:
                tools_of.setdefault(target, []).append(source)

    def node(ref):
        p = by_id.get(ref, {})
        refs = {r.get("referenceType"): r.get("referenceLocator") for r in p.get("externalRefs", [])}
        sums = {c["algorithm"]: c["checksumValue"] for c in p.get("checksums", [])}
        return Node(p.get("name"), p.get("versionInfo"), sums.get("SHA256"),
                    p.get("supplier") not in (None, "NOASSERTION") and p.get("supplier"),
                    [p.get("licenseDeclared"), p.get("licenseConcluded")], refs.get("purl"), refs.get("cpe23Type"))

    packages = {}
    for ref in related.get(("SPDXRef-DOCUMENT", "DESCRIBES"), []):
        if by_id.get(ref, {}).get("primaryPackagePurpose") == "SOURCE":
            continue  # the release's source, checked by check_spdx_source
        package = node(ref)
        packages.setdefault(by_id.get(ref, {}).get("packageFileName"), []).append(package)
        for program_ref in related.get((ref, "CONTAINS"), []):
            program = node(program_ref)
            program.parts = [node(r) for r in related.get((program_ref, "STATIC_LINK"), [])]
            program.compilers = [node(r) for r in tools_of.get(program_ref, [])]
            package.programs.append(program)
        package.requires = [node(r) for r in related.get((ref, "DEPENDS_ON"), [])]
    return packages


def cyclonedx_packages(document):
    """{file name: [Node]} of the release packages a CycloneDX document lists."""
    by_ref = {}

    def index(components):
        for c in components:
            by_ref[c.get("bom-ref")] = c
            index(c.get("components", []))

    index(document.get("components", []))
    depends = {d.get("ref"): d.get("dependsOn", []) for d in document.get("dependencies", [])}

    def node(component):
        sums = {h["alg"]: h["content"] for h in component.get("hashes", [])}
        licences = [entry.get("expression") or entry.get("license", {}).get("id")
                    for entry in component.get("licenses", [])]
        return Node(component.get("name"), component.get("version"), sums.get("SHA-256"),
                    component.get("supplier", {}).get("name"), licences, component.get("purl"), component.get("cpe"))

    packages = {}
    for component in document.get("components", []):
        if component.get("type") != "file":
            continue
        package = node(component)
        packages.setdefault(component.get("name"), []).append(package)
        nested = {c.get("bom-ref") for c in component.get("components", [])}
        for inner in component.get("components", []):
            program = node(inner)
            program.parts = [node(by_ref.get(r, {})) for r in depends.get(inner.get("bom-ref"), [])]
            compilers = [p.get("value") for p in inner.get("properties", []) if p.get("name") == "jetzt:compiler"]
            program.compilers = [node(by_ref.get(r, {})) for r in compilers]
            package.programs.append(program)
        package.requires = [node(by_ref.get(r, {})) for r in depends.get(component.get("bom-ref"), [])
                            if r not in nested]
    return packages


def source_archive(release):
    """The name of the release's source archive, or None where it has none."""
    name = f"jetzt-{release.version()}.tar.gz"
    return name if name in release.hashes else None


def the_source(what, kind, entries, name, label):
    """The one entry of a bill that names the source archive NAME: none
    where the release has no archive, else exactly one; None after a fault."""
    if name is None:
        if entries:
            fault(f"{what}: {kind} {label(entries[0])}, the release has no source archive")
        return None
    if len(entries) != 1:
        fault(f"{what}: {len(entries)} times {kind}, expected once for {name}")
        return None
    return entries[0]


def check_spdx_source(what, release, document):
    name = source_archive(release)
    source = the_source(what, "a SOURCE package",
                        [p for p in document.get("packages", []) if p.get("primaryPackagePurpose") == "SOURCE"],
                        name, lambda p: p.get("packageFileName"))
    if source is None:
        return
    if source.get("packageFileName") != name:
        fault(f"{what}: the SOURCE package is {source.get('packageFileName')}, expected {name}")
    digest = {c["algorithm"]: c["checksumValue"] for c in source.get("checksums", [])}.get("SHA256")
    if check_address(f"{what}: source", release, source.get("downloadLocation", ""), digest or "") == name \
            and digest is None:
        fault(f"{what}: source {name}: no SHA256")
    relations = {(r.get("spdxElementId"), r.get("relationshipType"), r.get("relatedSpdxElement"))
                 for r in document.get("relationships", [])}
    if ("SPDXRef-DOCUMENT", "DESCRIBES", source.get("SPDXID")) not in relations:
        fault(f"{what}: the document does not describe its source {name}")
    described = {b for a, kind, b in relations if a == "SPDXRef-DOCUMENT" and kind == "DESCRIBES"}
    built = {b for a, kind, b in relations if a in described and kind == "CONTAINS"} | \
        {ref for ref in described if ref != source.get("SPDXID")}
    generated = {a for a, kind, b in relations if kind == "GENERATED_FROM" and b == source.get("SPDXID")}
    if generated != built:
        fault(f"{what}: generated from {name}: {sorted(generated)}, expected every package and program "
              f"{sorted(built)}")


def check_cyclonedx_source(what, release, document):
    name = source_archive(release)
    reference = the_source(what, "a source distribution of the application",
                           [r for r in document.get("metadata", {}).get("component", {}).get("externalReferences", [])
                            if r.get("type") == "source-distribution"],
                           name, lambda r: r.get("url"))
    if reference is None:
        return
    digest = {h["alg"]: h["content"] for h in reference.get("hashes", [])}.get("SHA-256")
    found = check_address(f"{what}: source distribution", release, reference.get("url", ""), digest or "")
    if found is not None and found != name:
        fault(f"{what}: the source distribution is {found}, expected {name}")
    elif found is not None and digest is None:
        fault(f"{what}: source distribution {name}: no SHA-256")


def check_cyclonedx_validator(path, validator):
    """CycloneDX's own validator (validate_cyclonedx.mjs), where one is given."""
    result = subprocess.run(["node", validator, path], capture_output=True, text=True)
    if result.returncode != 0:
        fault(f"{os.path.basename(path)}: CycloneDX's validator: {(result.stdout + result.stderr).strip()}")


def main(folder, schema_dir, cyclonedx_validator=None):
    schemas = Schemas(schema_dir)
    release = Release(folder)
    if any(name.endswith((".zip", ".msi")) for name in release.packages):
        check_winget(release, schemas)
    if any(name.endswith(".zip") for name in release.packages):
        check_scoop(release, schemas)
    for suffix, schema, read, check_source in (
            (".spdx.json", os.path.join("spdx-2.3", "spdx-schema.json"), spdx_packages, check_spdx_source),
            (".cdx.json", os.path.join("cyclonedx-1.6", "bom-1.6.schema.json"), cyclonedx_packages,
             check_cyclonedx_source)):
        found = glob.glob(os.path.join(folder, "*" + suffix))
        if len(found) != 1:
            fault(f"{folder}: {len(found)} files *{suffix}, expected one")
        for path in found:
            document = load_bill(path, schemas, schema)
            check_bill(os.path.basename(path), release, read(document))
            check_source(os.path.basename(path), release, document)
            for address in re.findall(r'"(?:url|downloadLocation)": "(https?://[^"]+)"', json.dumps(document)):
                if address.rpartition("/")[2] in release.hashes:
                    check_address(os.path.basename(path), release, address)
            if suffix == ".cdx.json" and cyclonedx_validator:
                check_cyclonedx_validator(path, cyclonedx_validator)
    for text in faults:
        print(text)
    return 1 if faults else 0


if __name__ == "__main__":
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
