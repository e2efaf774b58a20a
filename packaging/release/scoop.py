"""The Scoop manifest of a release (jetzt.json), made from its description
(describe.py): the archive for 64bit and 32bit, and checkver and autoupdate
so that a bucket's tooling finds and takes the next version: the release's
address with $version for this version, the hashes from its SHA256SUMS."""
import common


def version_template(settings):
    """The release's address with $version for its version folder, or None
    where the address has no such folder."""
    head, _, last = settings["release_url"].rpartition("/")
    return f"{head}/$version" if last == settings["version"] else None


def manifest(description):
    settings = description["settings"]
    archive = next((p for p in description["packages"] if p["kind"] == "zip"), None)
    if archive is None:
        return None
    version = settings["version"]
    top = archive["file"][:-len(".zip")]
    bits = {"x64": "64bit", "x86": "32bit"}
    programs = {bits[p["architecture"]]: p for p in archive["programs"]}
    document = {
        "version": version,
        "description": "Datum und Uhrzeit auf der Konsole",
        "homepage": settings["website"],
        "license": archive["licence"],
        "architecture": {
            name: {"url": common.address(settings, archive["file"]), "hash": archive["sha256"],
                   "bin": programs[name]["path"][len(top) + 1:].replace("/", "\\")}
            for name in ("64bit", "32bit")},
        "extract_dir": top,
    }
    template = version_template(settings)
    if template:
        name = archive["file"].replace(version, "$version")
        document["checkver"] = {"url": template[:-len("$version")], "regex": r'href="(?:\./)?([\d.]+)/"',
                                "reverse": True}
        document["autoupdate"] = {
            "architecture": {bits: {"url": f"{template}/{name}"} for bits in ("64bit", "32bit")},
            "hash": {"url": f"{template}/SHA256SUMS"},
            "extract_dir": top.replace(version, "$version"),
        }
    return document


def files(description):
    document = manifest(description)
    return {"jetzt.json": common.json_text(document)} if document else {}
