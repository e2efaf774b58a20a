"""The CycloneDX 1.6 bill of materials of a release (jetzt-VERSION.cdx.json),
made from its description (describe.py): each package a component with its
programs nested in it; each program depending on the parts linked into it,
its compiler named (property jetzt:compiler, the compiler a component of
scope excluded); each .deb depending on the C library it needs; the source
archive, where the release has one, the application's source-distribution
reference."""
import common
import identifiers

COMPILER_PROPERTY = "jetzt:compiler"


def supplier_of(entry):
    name, email = common.debian_supplier(entry)
    return {"name": name, "contact": [{"email": email}]} if email else {"name": name}


def tool_chain_component(ref, entry, kind, version_of_purl):
    component = {"type": kind, "bom-ref": ref, "supplier": supplier_of(entry), "name": entry["name"],
                 "version": entry["version"],
                 "purl": identifiers.debian_purl(entry["debian_package"], version_of_purl,
                                                 entry["debian_architecture"])}
    if entry.get("cpe"):
        component["cpe"] = identifiers.cpe(entry["cpe"], entry["version"])
    return component


def document(description):
    settings = description["settings"]
    version = settings["version"]
    vendor = {"name": settings["vendor"], "url": [settings["website"]]}
    components, dependencies = [], [{"ref": "jetzt", "dependsOn": []}]
    for entry in description["packages"]:
        ref = "file-" + entry["file"]
        programs = []
        for program in entry["programs"]:
            program_ref = f"program-{entry['file']}-{program['path']}"
            programs.append({
                "type": "application", "bom-ref": program_ref, "supplier": vendor,
                "name": program["path"].rsplit("/", 1)[-1], "version": version,
                "description": f"{program['path']} for {program['architecture']}",
                "hashes": [{"alg": "SHA-256", "content": program["sha256"]}],
                "licenses": [{"expression": program["licence"]}], "copyright": settings["copyright"],
                "properties": [{"name": COMPILER_PROPERTY, "value": "compiler-" + program["compiler"]}]})
            dependencies.append({"ref": program_ref, "dependsOn": ["part-" + p for p in program["parts"]]})
        components.append({
            "type": "file", "bom-ref": ref, "supplier": vendor, "name": entry["file"], "version": version,
            "hashes": [{"alg": "SHA-256", "content": entry["sha256"]}],
            "licenses": [{"expression": entry["licence"]}], "copyright": settings["copyright"],
            "externalReferences": [{"type": "distribution", "url": common.address(settings, entry["file"])}],
            "components": programs})
        dependencies[0]["dependsOn"].append(ref)
        dependencies.append({"ref": ref, "dependsOn": [p["bom-ref"] for p in programs] +
                             ["runtime-" + r for r in entry.get("requires", [])]})
    for part in description["parts"]:
        component = tool_chain_component("part-" + part["id"], part, "library", part["debian_version"])
        component["licenses"] = [{"expression": part["licence"]}]
        components.append(component)
    for compiler in description["compilers"]:
        component = tool_chain_component("compiler-" + compiler["id"], compiler, "application",
                                         compiler["debian_version"])
        component["scope"] = "excluded"
        component["description"] = f"the compiler {compiler['command']}, which built the programs"
        components.append(component)
    for runtime in description["runtime"]:
        component = tool_chain_component("runtime-" + runtime["id"], runtime, "library", None)
        component["description"] = (f"needed on the system: Depends: {runtime['debian_package']} "
                                    f"({runtime['relation']} {runtime['version']})")
        components.append(component)
        dependencies.append({"ref": component["bom-ref"], "dependsOn": []})
    for part in description["parts"]:
        dependencies.append({"ref": "part-" + part["id"], "dependsOn": []})
    application = {"type": "application", "bom-ref": "jetzt", "supplier": vendor, "name": "jetzt",
                   "version": version, "licenses": [{"license": {"id": settings["licence"]}}],
                   "copyright": settings["copyright"]}
    source = description.get("source")
    if source:
        application["externalReferences"] = [{
            "type": "source-distribution", "url": common.address(settings, source["file"]),
            "hashes": [{"alg": "SHA-256", "content": source["sha256"]}]}]
    return {
        "bomFormat": "CycloneDX",
        "specVersion": "1.6",
        "serialNumber": f"urn:uuid:{common.release_id(description)}",
        "version": 1,
        "metadata": {
            "timestamp": common.created(settings),
            "tools": {"components": [{"type": "application", "name": "jetzt-release"}]},
            "component": application,
            "supplier": vendor,
        },
        "components": components,
        "dependencies": dependencies,
    }


def files(description):
    return {f"jetzt-{description['settings']['version']}.cdx.json": common.json_text(document(description))}
