"""Checks the bills of materials and the manifests of a release folder
against their published JSON schemas (tests/package/schemas, read offline)
and against the files beside them: every hash is the file's, every address
ends in the file's name, every product and upgrade code is the installer's
(msiinfo), the Scoop manifest's programs are in the archive, and both bills
list every package of the folder with the tool chain's parts linked into
it and their licences.
Usage: /usr/bin/python3 validate_release.py RELEASE_DIR SCHEMA_DIR
Prints one line a fault and ends with 1 where there is one."""
import glob
import hashlib
import json
import os
import subprocess
import sys
import zipfile

import jsonschema
import yaml

GCC = "GPL-3.0-or-later WITH GCC-exception-3.1"
# The parts of the tool chain linked into the programs of each kind of
# package, with their licences.
WINDOWS_PARTS = {"winpthreads": "MIT AND BSD-3-Clause", "mingw-w64-runtime": "ZPL-2.1",
                 "libgcc": GCC, "libstdc++": GCC, "libssp": GCC}
LINUX_PARTS = {"libgcc": GCC, "libstdc++": GCC}
WINGET = {"version": "manifest.version.1.12.0.json",
          "installer": "manifest.installer.1.12.0.json",
          "defaultLocale": "manifest.defaultLocale.1.12.0.json"}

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


def sha256(path):
    with open(path, "rb") as stream:
        return hashlib.sha256(stream.read()).hexdigest()


def msi_property(path, name):
    table = subprocess.run(["msiinfo", "export", path, "Property"], check=True,
                           capture_output=True, text=True).stdout
    for line in table.splitlines():
        key, _, value = line.rstrip("\r").partition("\t")
        if key == name:
            return value
    return None


def msi_platform(path):
    info = subprocess.run(["msiinfo", "suminfo", path], check=True, capture_output=True,
                          text=True).stdout
    template = next(line for line in info.splitlines() if line.startswith("Template: "))
    return {"x64": "x64", "Intel": "x86"}.get(template.split(" ", 1)[1].split(";")[0])


def check_file_reference(what, release, hashes, url, digest):
    """The file an address names: beside the manifest, with this hash."""
    name = url.rsplit("/", 1)[-1]
    if name not in hashes:
        fault(f"{what}: {url}: no file {name} in {release}")
        return None
    if digest.lower() != hashes[name]:
        fault(f"{what}: {name}: hash {digest}, the file's is {hashes[name]}")
    return name


def check_winget(release, schemas, hashes):
    manifests = {}
    for path in sorted(glob.glob(os.path.join(release, "*.yaml"))):
        with open(path, encoding="utf-8") as stream:
            manifest = yaml.safe_load(stream)
        kind = manifest.get("ManifestType")
        if kind not in WINGET:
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
    installers = manifests["installer"].get("Installers", [])
    msis = {name for name in hashes if name.endswith(".msi")}
    for installer in installers:
        what = f"winget {installer.get('Architecture')} {installer.get('InstallerType')}"
        name = check_file_reference(what, release, hashes, installer.get("InstallerUrl", ""),
                                    installer.get("InstallerSha256", ""))
        if name is None or installer.get("InstallerType") != "msi":
            continue
        msis.discard(name)
        path = os.path.join(release, name)
        if installer.get("Architecture") != msi_platform(path):
            fault(f"{what}: {name} is for {msi_platform(path)}")
        product = msi_property(path, "ProductCode")
        upgrade = msi_property(path, "UpgradeCode")
        if installer.get("ProductCode") != product:
            fault(f"{what}: ProductCode {installer.get('ProductCode')}, {name} has {product}")
        entries = installer.get("AppsAndFeaturesEntries") or [{}]
        if entries[0].get("UpgradeCode") != upgrade or entries[0].get("ProductCode") != product:
            fault(f"{what}: AppsAndFeaturesEntries {entries}, {name} has {product}, {upgrade}")
    for name in sorted(msis):
        fault(f"winget: no installer entry for {name}")


def check_scoop(release, schemas, hashes):
    path = os.path.join(release, "jetzt.json")
    with open(path, encoding="utf-8") as stream:
        manifest = json.load(stream)
    schemas.check("jetzt.json", manifest, os.path.join("scoop", "schema.json"))
    architectures = manifest.get("architecture", {})
    if set(architectures) != {"64bit", "32bit"}:
        fault(f"jetzt.json: architectures {sorted(architectures)}")
    for bits, entry in architectures.items():
        name = check_file_reference(f"jetzt.json {bits}", release, hashes, entry.get("url", ""),
                                    entry.get("hash", ""))
        if name is None:
            continue
        folder = entry.get("extract_dir", manifest.get("extract_dir", ""))
        program = f"{folder}/{entry.get('bin', manifest.get('bin', ''))}".replace("\\", "/")
        if program not in zipfile.ZipFile(os.path.join(release, name)).namelist():
            fault(f"jetzt.json {bits}: {program} is not in {name}")


def expected_parts(name):
    return LINUX_PARTS if name.endswith(".deb") else WINDOWS_PARTS


def check_parts(what, name, parts):
    """parts: name -> (version, licence) of what the bill says NAME holds."""
    expected = expected_parts(name)
    if set(parts) != set(expected):
        fault(f"{what}: {name} holds {sorted(parts)}, expected {sorted(expected)}")
    for part, (version, licence) in parts.items():
        if expected.get(part, licence) != licence:
            fault(f"{what}: {name}: {part} under {licence}, expected {expected[part]}")
        if not version or version == "NOASSERTION":
            fault(f"{what}: {name}: {part} has no version")


def load_bill(path, schemas, schema):
    with open(path, encoding="utf-8") as stream:
        document = json.load(stream)
    schemas.check(os.path.basename(path), document, schema)
    return document


def check_bill(what, packages, files, holds_of):
    """files: (name, id, SHA-256) of each file the bill lists; holds_of(id):
    name -> (version, licence) of the parts it says the file holds."""
    listed = {}
    for name, ref, digest in files:
        listed.setdefault(name, []).append((ref, digest))
    check_listed(what, listed, packages)
    for name, entries in listed.items():
        check_parts(what, name, holds_of(entries[0][0]))


def check_spdx(path, schemas, packages):
    document = load_bill(path, schemas, os.path.join("spdx-2.3", "spdx-schema.json"))
    by_id = {p.get("SPDXID"): p for p in document.get("packages", [])}

    def sha256_of(package):
        return {c["algorithm"]: c["checksumValue"] for c in package.get("checksums", [])}.get("SHA256")

    def holds_of(ref):
        parts = [by_id.get(r.get("relatedSpdxElement"), {}) for r in document.get("relationships", [])
                 if r.get("spdxElementId") == ref and r.get("relationshipType") == "CONTAINS"]
        return {p.get("name"): (p.get("versionInfo"), p.get("licenseDeclared")) for p in parts}

    check_bill(os.path.basename(path), packages,
               # The release's source (purpose SOURCE) holds no part of the tool chain.
               [(p["packageFileName"], ref, sha256_of(p)) for ref, p in by_id.items()
                if "packageFileName" in p and p.get("primaryPackagePurpose") != "SOURCE"],
               holds_of)


def check_cyclonedx(path, schemas, packages):
    document = load_bill(path, schemas, os.path.join("cyclonedx-1.6", "bom-1.6.schema.json"))
    by_ref = {c.get("bom-ref"): c for c in document.get("components", [])}
    depends = {d.get("ref"): d.get("dependsOn", []) for d in document.get("dependencies", [])}

    def sha256_of(component):
        return {h["alg"]: h["content"] for h in component.get("hashes", [])}.get("SHA-256")

    def licence_of(component):
        licences = [entry.get("expression") for entry in component.get("licenses", [])]
        return licences[0] if len(licences) == 1 else licences

    def holds_of(ref):
        parts = [by_ref.get(r, {}) for r in depends.get(ref, [])]
        return {p.get("name"): (p.get("version"), licence_of(p)) for p in parts}

    check_bill(os.path.basename(path), packages,
               [(c["name"], ref, sha256_of(c)) for ref, c in by_ref.items() if c.get("type") == "file"],
               holds_of)


def check_listed(what, files, packages):
    """files: name -> [(id, SHA-256)]: each package of the folder once, with its hash."""
    for name, digest in packages.items():
        entries = files.get(name, [])
        if len(entries) != 1:
            fault(f"{what}: {name} listed {len(entries)} times")
        elif entries[0][1] != digest:
            fault(f"{what}: {name}: SHA-256 {entries[0][1]}, the file's is {digest}")
    for name in sorted(set(files) - set(packages)):
        fault(f"{what}: lists {name}, which is no package of the release")


def main(release, schema_dir):
    schemas = Schemas(schema_dir)
    hashes = {name: sha256(os.path.join(release, name)) for name in sorted(os.listdir(release))
              if os.path.isfile(os.path.join(release, name))}
    packages = {name: digest for name, digest in hashes.items() if name.endswith((".deb", ".zip", ".msi"))}
    if any(name.endswith((".zip", ".msi")) for name in packages):
        check_winget(release, schemas, hashes)
    if any(name.endswith(".zip") for name in packages):
        check_scoop(release, schemas, hashes)
    for suffix, check in ((".spdx.json", check_spdx), (".cdx.json", check_cyclonedx)):
        found = glob.glob(os.path.join(release, "*" + suffix))
        if len(found) != 1:
            fault(f"{release}: {len(found)} files *{suffix}, expected one")
        for path in found:
            check(path, schemas, packages)
    for text in faults:
        print(text)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
