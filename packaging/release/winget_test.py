import unittest

import common
import fixture
import winget


class WingetTest(unittest.TestCase):
    def manifests(self, description=None):
        return {kind: manifest for kind, manifest in
                winget.documents(description or fixture.description()).values()}

    def test_installer_as_apps_and_features_shows_it(self):
        installer = self.manifests()["installer"]
        self.assertEqual(installer["ReleaseDate"], "2027-01-01")
        msi = installer["Installers"][0]
        self.assertEqual(msi["AppsAndFeaturesEntries"], [{
            "DisplayName": "jetzt 1.01 (x64)", "Publisher": "Die Autoren von jetzt", "DisplayVersion": "1.1.0",
            "ProductCode": "{PRODUCT}", "UpgradeCode": "{UPGRADE}"}])
        self.assertEqual(msi["InstallerSwitches"], {"InstallLocation": 'INSTALLDIR="<INSTALLPATH>"'})
        self.assertEqual(msi["InstallationMetadata"], {"DefaultInstallLocation": "%ProgramFiles%\\jetzt"})
        self.assertEqual(msi["InstallerUrl"], "https://example.org/jetzt/releases/1.01/jetzt-1.01-windows-x64.msi")

    def test_scope_from_allusers(self):
        for all_users, scope in (("1", "machine"), ("", "user"), ("2", None)):
            with self.subTest(all_users=all_users):
                description = fixture.description()
                description["packages"][1]["installer"]["all_users"] = all_users
                self.assertEqual(self.manifests(description)["installer"]["Installers"][0].get("Scope"), scope)

    def test_portable_entry_names_the_program_of_its_architecture(self):
        portable = {i["Architecture"]: i["NestedInstallerFiles"][0]["RelativeFilePath"]
                    for i in self.manifests()["installer"]["Installers"] if i["InstallerType"] == "zip"}
        self.assertEqual(portable, {"x64": "jetzt-1.01-windows\\x86_64\\jetzt.exe",
                                    "x86": "jetzt-1.01-windows\\i686\\jetzt.exe"})

    def test_locales(self):
        manifests = self.manifests()
        german, english = manifests["defaultLocale"], manifests["locale"]
        self.assertEqual((german["PackageLocale"], english["PackageLocale"]), ("de-DE", "en-US"))
        self.assertEqual(german["ShortDescription"], "Datum und Uhrzeit auf der Konsole")
        self.assertEqual(german["Copyright"], "Copyright (c) 2009-2019 The jetzt authors")
        self.assertNotIn("Moniker", english)

    def test_no_windows_package_no_manifest(self):
        description = fixture.description()
        description["packages"] = description["packages"][:1]
        self.assertEqual(winget.files(description), {})


class YamlTest(unittest.TestCase):
    def test_text(self):
        text = common.yaml_text({"A": "1.01", "B": ["x", {"C": "it's", "D": {"E": 2}}], "F": {"G": True}}, "S")
        self.assertEqual(text, "# yaml-language-server: $schema=S\nA: '1.01'\nB:\n- 'x'\n- C: 'it''s'\n"
                               "  D:\n    E: 2\nF:\n  G: true\n")


if __name__ == "__main__":
    unittest.main()
