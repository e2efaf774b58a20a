"""The winget manifest 1.12.0 of a release (multi-file), made from its
description (describe.py): the version manifest, the installers (both MSIs
with what Apps and Features shows of them, as msiinfo read it from each,
and the archive's programs as portable ones), the default locale de-DE
and an en-US locale."""
import datetime

import common
import identifiers

PACKAGE_IDENTIFIER = "jetzt.jetzt"
MANIFEST_VERSION = "1.12.0"
SCHEMA = "https://aka.ms/winget-manifest.{}.1.12.0.schema.json"
# The catalogue's texts, German for the default locale and English.
TEXTS = {
    "de-DE": {
        "ShortDescription": "Datum und Uhrzeit auf der Konsole",
        "Description": "jetzt ist ein kleines Konsolenprogramm, das eine kurze Kopfzeile und das "
                       "aktuelle Datum mit der Uhrzeit ausgibt, deutsch beschriftet. Die Namen der Tage "
                       "und Monate kommen aus den Regionaleinstellungen, sonst aus eingebauten deutschen "
                       "Namen; der Januar heißt Jänner. /? und /H zeigen eine Hilfe.",
        "Tags": ["datum", "uhrzeit", "konsole", "kommandozeile", "deutsch"],
    },
    "en-US": {
        "ShortDescription": "Prints the current date and time in German",
        "Description": "jetzt is a small console program that writes a short header and the current "
                       "local date and time, labelled in German. The day and month names come from the "
                       "regional settings, with built-in German names where they give none; January "
                       "reads Jänner. /? and /H print a German help text.",
        "Tags": ["date", "time", "console", "command-line", "german"],
    },
}
# ALLUSERS of an installer: the scope it installs in (2 lets the user choose).
SCOPES = {"1": "machine", "": "user"}


def release_date(settings):
    return datetime.datetime.fromtimestamp(settings["epoch"], datetime.timezone.utc).strftime("%Y-%m-%d")


def windows_licence(description):
    return identifiers.combined_licence(
        [p["licence"] for p in description["packages"] if p["kind"] in ("zip", "msi")])


def msi_installer(settings, package):
    installer = package["installer"]
    entry = {"Architecture": package["architecture"], "InstallerType": "msi"}
    if installer["all_users"] in SCOPES:
        entry["Scope"] = SCOPES[installer["all_users"]]
    product = installer["product_code"]
    entry.update({
        "InstallerUrl": common.address(settings, package["file"]),
        "InstallerSha256": package["sha256"].upper(),
        "InstallerSwitches": {"InstallLocation": f'{installer["install_folder_property"]}="<INSTALLPATH>"'},
        "ProductCode": product,
        "AppsAndFeaturesEntries": [{"DisplayName": installer["product_name"],
                                    "Publisher": installer["manufacturer"],
                                    "DisplayVersion": installer["product_version"],
                                    "ProductCode": product, "UpgradeCode": installer["upgrade_code"]}],
        "InstallationMetadata": {"DefaultInstallLocation": installer["default_install_location"]},
    })
    return entry


def portable_installers(settings, package):
    entries = []
    for program in sorted(package["programs"], key=lambda p: p["architecture"], reverse=True):
        entries.append({
            "Architecture": program["architecture"], "InstallerType": "zip",
            "NestedInstallerType": "portable",
            "NestedInstallerFiles": [{"RelativeFilePath": program["path"].replace("/", "\\"),
                                      "PortableCommandAlias": "jetzt"}],
            "InstallerUrl": common.address(settings, package["file"]),
            "InstallerSha256": package["sha256"].upper()})
    return entries


def locale(description, language, kind):
    settings = description["settings"]
    manifest = {"PackageIdentifier": PACKAGE_IDENTIFIER, "PackageVersion": settings["version"],
                "PackageLocale": language, "Publisher": settings["vendor"],
                "PublisherUrl": settings["website"], "PackageName": "jetzt",
                "PackageUrl": settings["website"], "License": windows_licence(description),
                "LicenseUrl": settings["website"] + "/LICENSE", "Copyright": settings["copyright"]}
    manifest.update({key: TEXTS[language][key] for key in ("ShortDescription", "Description")})
    if kind == "defaultLocale":
        manifest["Moniker"] = "jetzt"
    manifest["Tags"] = TEXTS[language]["Tags"]
    manifest.update({"ManifestType": kind, "ManifestVersion": MANIFEST_VERSION})
    return manifest


def documents(description):
    """{file name: (schema kind, manifest)}, or {} for a release without a
    Windows package."""
    settings = description["settings"]
    installers = []
    for package in description["packages"]:
        if package["kind"] == "msi":
            installers.append(msi_installer(settings, package))
    for package in description["packages"]:
        if package["kind"] == "zip":
            installers += portable_installers(settings, package)
    if not installers:
        return {}
    head = {"PackageIdentifier": PACKAGE_IDENTIFIER, "PackageVersion": settings["version"]}
    return {
        f"{PACKAGE_IDENTIFIER}.yaml": ("version", dict(head, DefaultLocale="de-DE", ManifestType="version",
                                                      ManifestVersion=MANIFEST_VERSION)),
        f"{PACKAGE_IDENTIFIER}.installer.yaml": ("installer", dict(
            head, InstallModes=["interactive", "silent", "silentWithProgress"], UpgradeBehavior="install",
            Commands=["jetzt"], ReleaseDate=release_date(settings), Installers=installers,
            ManifestType="installer", ManifestVersion=MANIFEST_VERSION)),
        f"{PACKAGE_IDENTIFIER}.locale.de-DE.yaml": ("defaultLocale", locale(description, "de-DE", "defaultLocale")),
        f"{PACKAGE_IDENTIFIER}.locale.en-US.yaml": ("locale", locale(description, "en-US", "locale")),
    }


def files(description):
    return {name: common.yaml_text(manifest, SCHEMA.format(kind))
            for name, (kind, manifest) in documents(description).items()}
