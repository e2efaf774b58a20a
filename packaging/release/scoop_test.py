import unittest

import fixture
import scoop


class ScoopTest(unittest.TestCase):
    def test_autoupdate_gives_this_release_for_its_version(self):
        manifest = scoop.manifest(fixture.description())
        for bits, entry in manifest["architecture"].items():
            with self.subTest(bits=bits):
                update = manifest["autoupdate"]["architecture"][bits]["url"]
                self.assertIn("$version", update)
                self.assertEqual(update.replace("$version", "1.01"), entry["url"])
                self.assertEqual(update.replace("$version", "9.99"), entry["url"].replace("1.01", "9.99"))
        self.assertEqual(manifest["autoupdate"]["hash"]["url"].replace("$version", "1.01"),
                         "https://example.org/jetzt/releases/1.01/SHA256SUMS")
        self.assertEqual(manifest["autoupdate"]["extract_dir"].replace("$version", "1.01"), manifest["extract_dir"])
        self.assertEqual(manifest["checkver"]["url"], "https://example.org/jetzt/releases/")

    def test_programs_by_architecture(self):
        manifest = scoop.manifest(fixture.description())
        self.assertEqual({bits: entry["bin"] for bits, entry in manifest["architecture"].items()},
                         {"64bit": "x86_64\\jetzt.exe", "32bit": "i686\\jetzt.exe"})

    def test_address_without_version_folder_has_no_autoupdate(self):
        description = fixture.description()
        description["settings"]["release_url"] = "https://downloads.example.org/jetzt/latest"
        manifest = scoop.manifest(description)
        self.assertNotIn("autoupdate", manifest)
        self.assertEqual(manifest["architecture"]["64bit"]["url"],
                         "https://downloads.example.org/jetzt/latest/jetzt-1.01-windows.zip")

    def test_no_archive_no_manifest(self):
        description = fixture.description()
        description["packages"] = description["packages"][:2]
        self.assertEqual(scoop.files(description), {})


if __name__ == "__main__":
    unittest.main()
