"""Writes the bills of materials and the package manager manifests of a
release, from the packages tools/release.sh built into its folder:

  jetzt-VERSION.spdx.json         SPDX 2.3
  jetzt-VERSION.cdx.json          CycloneDX 1.6
      each package of the release by file name with its SHA-256, and the
      parts of the tool chain linked into its programs (packaging/
      third_party.sh parts) with their versions and licences, and the
      source archive jetzt-VERSION.tar.gz, where the folder holds it, as
      the release's source
  jetzt.jetzt.yaml, jetzt.jetzt.installer.yaml, jetzt.jetzt.locale.de-DE.yaml
      the winget manifest 1.12.0 (multi-file): both installers, and the
      archive's programs as portable ones (when the release has them)
  jetzt.json                      the Scoop manifest (when it has the archive)

Nothing depends on the time or the place of the run: the documents' time
is SOURCE_DATE_EPOCH, their identifiers are made from their contents.
Usage: release_metadata.py OUT_DIR SETTINGS PARTS INSTALLERS
  SETTINGS    lines NAME=VALUE: version, website, vendor, contact, url (where
              the release's files are published), epoch
  PARTS       lines FILE<TAB>part line of third_party.sh: what each package
              of OUT_DIR holds
  INSTALLERS  lines FILE<TAB>ARCHITECTURE<TAB>PRODUCT_CODE<TAB>UPGRADE_CODE
"""
import datetime
import hashlib
import json
import os
import sys
import uuid

PACKAGE_IDENTIFIER = "jetzt.jetzt"
MANIFEST_VERSION = "1.12.0"
LICENCE = "MIT"
SHORT_DESCRIPTION = "Datum und Uhrzeit auf der Konsole"


def read_settings(path):
    settings = {}
    with open(path, encoding="utf-8") as stream:
        for line in stream:
            name, _, value = line.rstrip("\n").partition("=")
            settings[name] = value
    return settings


def read_table(path):
    with open(path, encoding="utf-8") as stream:
        return [line.rstrip("\n").split("\t") for line in stream if line.strip()]


def sha256(path):
    digest = hashlib.sha256()
    with open(path, "rb") as stream:
        for block in iter(lambda: stream.read(1 << 16), b""):
            digest.update(block)
    return digest.hexdigest()


def write_json(path, document):
    with open(path, "w", encoding="utf-8", newline="\n") as stream:
        json.dump(document, stream, indent=2, ensure_ascii=False)
        stream.write("\n")


def yaml_text(value):
    """A YAML scalar that stays a string whatever it looks like ('1.01')."""
    return "'" + str(value).replace("'", "''") + "'"


def write_yaml(path, schema, lines):
    with open(path, "w", encoding="utf-8", newline="\n") as stream:
        stream.write(f"# yaml-language-server: $schema=https://aka.ms/{schema}.{MANIFEST_VERSION}.schema.json\n")
        stream.write("".join(line + "\n" for line in lines))


class Part:
    """A part of the tool chain linked into a program."""

    def __init__(self, name, version, licence, deb, deb_version, deb_arch):
        self.name, self.version, self.licence = name, version, licence
        self.deb, self.deb_version, self.deb_arch = deb, deb_version, deb_arch

    @property
    def key(self):
        return (self.name, self.version, self.deb, self.deb_version, self.deb_arch)

    @property
    def purl(self):
        # The Debian package that holds the archive linked in.
        return f"pkg:deb/debian/{self.deb}@{self.deb_version}?arch={self.deb_arch}"

    @property
    def ref(self):
        text = "-".join(self.key)
        return "".join(c if c.isalnum() or c in ".-" else "-" for c in text)


def main(out, settings_file, parts_file, installers_file):
    settings = read_settings(settings_file)
    version, url = settings["version"], settings["url"].rstrip("/")
    created = datetime.datetime.fromtimestamp(int(settings["epoch"]), datetime.timezone.utc)
    created = created.strftime("%Y-%m-%dT%H:%M:%SZ")

    packages = {}  # file name -> list of parts, in the order of the folder
    parts = {}
    for row in read_table(parts_file):
        part = Part(*row[1:7])
        parts.setdefault(part.key, part)
        packages.setdefault(row[0], [])
        if part.key not in [p.key for p in packages[row[0]]]:
            packages[row[0]].append(parts[part.key])
    for name in sorted(os.listdir(out)):
        if name.endswith((".deb", ".zip", ".msi")):
            packages.setdefault(name, [])
    files = {name: sha256(os.path.join(out, name)) for name in sorted(packages)}
    # One identifier for one set of packages: the same release, the same name.
    release_id = uuid.uuid5(uuid.NAMESPACE_URL, url + "/" + " ".join(f"{n}={h}" for n, h in files.items()))

    spdx(out, version, url, created, release_id, settings, packages, files, parts)
    cyclonedx(out, version, url, created, release_id, settings, packages, files, parts)
    installers = read_table(installers_file)
    archive = next((name for name in files if name.endswith(".zip")), None)
    if installers or archive:
        winget(out, version, url, settings, files, installers, archive)
    if archive:
        scoop(out, version, url, settings, files, archive)


def spdx_id(text):
    return "SPDXRef-" + "".join(c if c.isalnum() or c in ".-" else "-" for c in text)


def spdx(out, version, url, created, release_id, settings, packages, files, parts):
    document = {
        "spdxVersion": "SPDX-2.3",
        "dataLicense": "CC0-1.0",
        "SPDXID": "SPDXRef-DOCUMENT",
        "name": f"jetzt-{version}",
        "documentNamespace": f"{url}/spdx/jetzt-{version}-{release_id}",
        "creationInfo": {"created": created, "creators": [f"Organization: {settings['vendor']}",
                                                           "Tool: jetzt-release"]},
        "packages": [],
        "relationships": [],
    }
    for name, digest in files.items():
        document["packages"].append({
            "SPDXID": spdx_id("File-" + name),
            "name": name,
            "versionInfo": version,
            "packageFileName": name,
            "supplier": f"Organization: {settings['vendor']}",
            "downloadLocation": f"{url}/{name}",
            "homepage": settings["website"],
            "filesAnalyzed": False,
            "checksums": [{"algorithm": "SHA256", "checksumValue": digest}],
            "licenseConcluded": LICENCE,
            "licenseDeclared": LICENCE,
            "copyrightText": "NOASSERTION",
        })
        document["relationships"].append({"spdxElementId": "SPDXRef-DOCUMENT",
                                          "relationshipType": "DESCRIBES",
                                          "relatedSpdxElement": spdx_id("File-" + name)})
    for part in parts.values():
        document["packages"].append({
            "SPDXID": spdx_id("Part-" + part.ref),
            "name": part.name,
            "versionInfo": part.version,
            "downloadLocation": "NOASSERTION",
            "filesAnalyzed": False,
            "licenseConcluded": part.licence,
            "licenseDeclared": part.licence,
            "copyrightText": "NOASSERTION",
            "externalRefs": [{"referenceCategory": "PACKAGE-MANAGER", "referenceType": "purl",
                              "referenceLocator": part.purl}],
        })
    for name, contained in packages.items():
        for part in contained:
            document["relationships"].append({"spdxElementId": spdx_id("File-" + name),
                                              "relationshipType": "CONTAINS",
                                              "relatedSpdxElement": spdx_id("Part-" + part.ref)})
    spdx_source(document, out, version, url, settings)
    write_json(os.path.join(out, f"jetzt-{version}.spdx.json"), document)


def cyclonedx(out, version, url, created, release_id, settings, packages, files, parts):
    components = []
    for name, digest in files.items():
        components.append({
            "type": "file",
            "bom-ref": "file-" + name,
            "name": name,
            "version": version,
            "hashes": [{"alg": "SHA-256", "content": digest}],
            "licenses": [{"license": {"id": LICENCE}}],
            "externalReferences": [{"type": "distribution", "url": f"{url}/{name}"}],
        })
    for part in parts.values():
        components.append({
            "type": "library",
            "bom-ref": "part-" + part.ref,
            "name": part.name,
            "version": part.version,
            "licenses": [{"expression": part.licence}],
            "purl": part.purl,
        })
    document = {
        "bomFormat": "CycloneDX",
        "specVersion": "1.6",
        "serialNumber": f"urn:uuid:{release_id}",
        "version": 1,
        "metadata": {
            "timestamp": created,
            "tools": {"components": [{"type": "application", "name": "jetzt-release"}]},
            "component": {"type": "application", "bom-ref": "jetzt", "name": "jetzt",
                          "version": version, "licenses": [{"license": {"id": LICENCE}}],
                          "supplier": {"name": settings["vendor"], "url": [settings["website"]]}},
        },
        "components": components,
        "dependencies": [{"ref": "jetzt", "dependsOn": ["file-" + name for name in files]}] + [
            {"ref": "file-" + name, "dependsOn": ["part-" + part.ref for part in contained]}
            for name, contained in packages.items() if contained],
    }
    cyclonedx_source(document, out, version, url)
    write_json(os.path.join(out, f"jetzt-{version}.cdx.json"), document)


# --- The release's source -------------------------------------------------------
# The source archive jetzt-VERSION.tar.gz (packaging/source_archive.sh), when
# the folder holds it: in SPDX a package of purpose SOURCE that every
# package of the release is generated from, in CycloneDX the source
# distribution of the release's application.

def source_archive(out, version):
    """(name, SHA-256) of the source archive in OUT, or None."""
    name = f"jetzt-{version}.tar.gz"
    path = os.path.join(out, name)
    return (name, sha256(path)) if os.path.isfile(path) else None


def spdx_source(document, out, version, url, settings):
    source = source_archive(out, version)
    if source is None:
        return
    name, digest = source
    ref = spdx_id("Source-" + name)
    built = [p["SPDXID"] for p in document["packages"] if p["SPDXID"].startswith("SPDXRef-File-")]
    document["packages"].append({
        "SPDXID": ref,
        "name": "jetzt",
        "versionInfo": version,
        "packageFileName": name,
        "primaryPackagePurpose": "SOURCE",
        "supplier": f"Organization: {settings['vendor']}",
        "downloadLocation": f"{url}/{name}",
        "homepage": settings["website"],
        "filesAnalyzed": False,
        "checksums": [{"algorithm": "SHA256", "checksumValue": digest}],
        "licenseConcluded": LICENCE,
        "licenseDeclared": LICENCE,
        "copyrightText": "NOASSERTION",
    })
    document["relationships"].append({"spdxElementId": "SPDXRef-DOCUMENT", "relationshipType": "DESCRIBES",
                                      "relatedSpdxElement": ref})
    document["relationships"] += [{"spdxElementId": package, "relationshipType": "GENERATED_FROM",
                                   "relatedSpdxElement": ref} for package in built]


def cyclonedx_source(document, out, version, url):
    source = source_archive(out, version)
    if source is None:
        return
    name, digest = source
    document["metadata"]["component"]["externalReferences"] = [{
        "type": "source-distribution", "url": f"{url}/{name}",
        "hashes": [{"alg": "SHA-256", "content": digest}]}]

# --- End of the release's source --------------------------------------------------


def winget(out, version, url, settings, files, installers, archive):
    head = [f"PackageIdentifier: {PACKAGE_IDENTIFIER}", f"PackageVersion: {yaml_text(version)}"]
    write_yaml(os.path.join(out, f"{PACKAGE_IDENTIFIER}.yaml"), "winget-manifest.version", head + [
        "DefaultLocale: de-DE", "ManifestType: version", f"ManifestVersion: {MANIFEST_VERSION}"])

    lines = head + ["Commands:", "- jetzt", "Installers:"]
    for name, architecture, product, upgrade in installers:
        lines += [f"- Architecture: {architecture}",
                  "  InstallerType: msi",
                  "  Scope: machine",
                  f"  InstallerUrl: {yaml_text(url + '/' + name)}",
                  f"  InstallerSha256: {files[name].upper()}",
                  f"  ProductCode: {yaml_text('{' + product + '}')}",
                  "  AppsAndFeaturesEntries:",
                  f"  - ProductCode: {yaml_text('{' + product + '}')}",
                  f"    UpgradeCode: {yaml_text('{' + upgrade + '}')}"]
    if archive:
        top = archive[:-len(".zip")]
        for architecture, machine in (("x64", "x86_64"), ("x86", "i686")):
            lines += [f"- Architecture: {architecture}",
                      "  InstallerType: zip",
                      "  NestedInstallerType: portable",
                      "  NestedInstallerFiles:",
                      f"  - RelativeFilePath: {yaml_text(top + chr(92) + machine + chr(92) + 'jetzt.exe')}",
                      "    PortableCommandAlias: jetzt",
                      f"  InstallerUrl: {yaml_text(url + '/' + archive)}",
                      f"  InstallerSha256: {files[archive].upper()}"]
    lines += ["ManifestType: installer", f"ManifestVersion: {MANIFEST_VERSION}"]
    write_yaml(os.path.join(out, f"{PACKAGE_IDENTIFIER}.installer.yaml"), "winget-manifest.installer", lines)

    write_yaml(os.path.join(out, f"{PACKAGE_IDENTIFIER}.locale.de-DE.yaml"),
               "winget-manifest.defaultLocale", head + [
                   "PackageLocale: de-DE",
                   f"Publisher: {yaml_text(settings['vendor'])}",
                   f"PublisherUrl: {yaml_text(settings['website'])}",
                   "PackageName: jetzt",
                   f"PackageUrl: {yaml_text(settings['website'])}",
                   f"License: {LICENCE}",
                   f"ShortDescription: {yaml_text(SHORT_DESCRIPTION)}",
                   "Moniker: jetzt",
                   "ManifestType: defaultLocale",
                   f"ManifestVersion: {MANIFEST_VERSION}"])


def scoop(out, version, url, settings, files, archive):
    top = archive[:-len(".zip")]
    manifest = {
        "version": version,
        "description": SHORT_DESCRIPTION,
        "homepage": settings["website"],
        "license": LICENCE,
        "architecture": {
            bits: {"url": f"{url}/{archive}", "hash": files[archive], "bin": f"{machine}\\jetzt.exe"}
            for bits, machine in (("64bit", "x86_64"), ("32bit", "i686"))
        },
        "extract_dir": top,
    }
    write_json(os.path.join(out, "jetzt.json"), manifest)


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    main(*sys.argv[1:])
