"""The SPDX 2.3 bill of materials of a release (jetzt-VERSION.spdx.json),
made from its description (describe.py): each package with its programs
(CONTAINS), each program with the parts linked into it (STATIC_LINK) and the
compiler that built it (BUILD_TOOL_OF), each .deb with the C library it
needs (DEPENDS_ON); the source archive, where the release has one, a
package of purpose SOURCE that every package and program is GENERATED_FROM."""
import common
import identifiers


def spdx_id(*words):
    return "SPDXRef-" + "".join(c if c.isalnum() or c in ".-" else "-" for c in "-".join(words))


def organisation(name, email=None):
    return f"Organization: {name}" + (f" ({email})" if email else "")


def debian_refs(entry, version):
    refs = [{"referenceCategory": "PACKAGE-MANAGER", "referenceType": "purl",
             "referenceLocator": identifiers.debian_purl(entry["debian_package"], version,
                                                         entry["debian_architecture"])}]
    if entry.get("cpe") and entry.get("version"):
        refs.append({"referenceCategory": "SECURITY", "referenceType": "cpe23Type",
                     "referenceLocator": identifiers.cpe(entry["cpe"], entry["version"])})
    return refs


def tool_chain_package(spdx, entry, licence, version_of_purl, comment=None):
    package = {
        "SPDXID": spdx,
        "name": entry["name"],
        "versionInfo": entry["version"],
        "supplier": organisation(*common.debian_supplier(entry)),
        "downloadLocation": "NOASSERTION",
        "filesAnalyzed": False,
        "licenseConcluded": licence,
        "licenseDeclared": licence,
        "copyrightText": "NOASSERTION",
        "externalRefs": debian_refs(entry, version_of_purl),
    }
    if comment:
        package["comment"] = comment
    return package


def document(description):
    settings = description["settings"]
    version = settings["version"]
    vendor = organisation(settings["vendor"])
    packages, relationships = [], []

    def relate(a, kind, b):
        relationships.append({"spdxElementId": a, "relationshipType": kind, "relatedSpdxElement": b})

    for entry in description["packages"]:
        package_id = spdx_id("File", entry["file"])
        packages.append({
            "SPDXID": package_id, "name": entry["file"], "versionInfo": version,
            "packageFileName": entry["file"], "supplier": vendor,
            "downloadLocation": common.address(settings, entry["file"]), "homepage": settings["website"],
            "filesAnalyzed": False, "checksums": [{"algorithm": "SHA256", "checksumValue": entry["sha256"]}],
            "licenseConcluded": entry["licence"], "licenseDeclared": entry["licence"],
            "copyrightText": settings["copyright"], "primaryPackagePurpose": "INSTALL"})
        relate("SPDXRef-DOCUMENT", "DESCRIBES", package_id)
        for program in entry["programs"]:
            program_id = spdx_id("Program", entry["file"], program["path"])
            packages.append({
                "SPDXID": program_id, "name": program["path"].rsplit("/", 1)[-1], "versionInfo": version,
                "packageFileName": program["path"], "supplier": vendor, "downloadLocation": "NOASSERTION",
                "filesAnalyzed": False, "checksums": [{"algorithm": "SHA256", "checksumValue": program["sha256"]}],
                "licenseConcluded": program["licence"], "licenseDeclared": program["licence"],
                "copyrightText": settings["copyright"], "primaryPackagePurpose": "APPLICATION",
                "comment": f"for {program['architecture']}"})
            relate(package_id, "CONTAINS", program_id)
            for part in program["parts"]:
                relate(program_id, "STATIC_LINK", spdx_id("Part", part))
            relate(spdx_id("Compiler", program["compiler"]), "BUILD_TOOL_OF", program_id)
        for runtime in entry.get("requires", []):
            relate(package_id, "DEPENDS_ON", spdx_id("Runtime", runtime))

    source = description.get("source")
    if source:
        source_id = spdx_id("Source", source["file"])
        built = [p["SPDXID"] for p in packages]
        packages.append({
            "SPDXID": source_id, "name": "jetzt", "versionInfo": version, "packageFileName": source["file"],
            "supplier": vendor, "downloadLocation": common.address(settings, source["file"]),
            "homepage": settings["website"], "filesAnalyzed": False,
            "checksums": [{"algorithm": "SHA256", "checksumValue": source["sha256"]}],
            "licenseConcluded": source["licence"], "licenseDeclared": source["licence"],
            "copyrightText": settings["copyright"], "primaryPackagePurpose": "SOURCE"})
        relate("SPDXRef-DOCUMENT", "DESCRIBES", source_id)
        for built_id in built:
            relate(built_id, "GENERATED_FROM", source_id)

    for part in description["parts"]:
        packages.append(tool_chain_package(spdx_id("Part", part["id"]), part, part["licence"],
                                           part["debian_version"]))
    for compiler in description["compilers"]:
        packages.append(dict(tool_chain_package(spdx_id("Compiler", compiler["id"]), compiler, "NOASSERTION",
                                                compiler["debian_version"], f"the compiler {compiler['command']}"),
                             primaryPackagePurpose="APPLICATION"))
    for runtime in description["runtime"]:
        packages.append(dict(tool_chain_package(
            spdx_id("Runtime", runtime["id"]), runtime, "NOASSERTION", None,
            f"needed on the system: Depends: {runtime['debian_package']} "
            f"({runtime['relation']} {runtime['version']})"), primaryPackagePurpose="LIBRARY"))
    return {
        "spdxVersion": "SPDX-2.3",
        "dataLicense": "CC0-1.0",
        "SPDXID": "SPDXRef-DOCUMENT",
        "name": f"jetzt-{version}",
        "documentNamespace": f"{settings['release_url']}/spdx/jetzt-{version}-{common.release_id(description)}",
        "creationInfo": {"created": common.created(settings), "creators": [vendor, "Tool: jetzt-release"]},
        "packages": packages,
        "relationships": relationships,
    }


def files(description):
    return {f"jetzt-{description['settings']['version']}.spdx.json": common.json_text(document(description))}
