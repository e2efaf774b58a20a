import unittest

import cyclonedx
import fixture


class CycloneDxTest(unittest.TestCase):
    def setUp(self):
        self.document = cyclonedx.document(fixture.description())
        self.refs = {}

        def index(components):
            for component in components:
                self.assertNotIn(component["bom-ref"], self.refs)
                self.refs[component["bom-ref"]] = component
                index(component.get("components", []))

        index(self.document["components"])
        self.depends = {d["ref"]: d["dependsOn"] for d in self.document["dependencies"]}

    def test_programs_nested_in_their_package(self):
        msi = self.refs["file-jetzt-1.01-windows-x64.msi"]
        self.assertEqual([(c["name"], c["hashes"][0]["content"]) for c in msi["components"]],
                         [("jetzt.exe", "2" * 64)])
        self.assertEqual(msi["licenses"], [{"expression": f"MIT AND ZPL-2.1 AND {fixture.GCC}"}])
        self.assertEqual(msi["supplier"]["name"], "Die Autoren von jetzt")

    def test_program_depends_on_its_parts_and_names_its_compiler(self):
        ref = "program-jetzt_1.01-1_amd64.deb-usr/bin/jetzt"
        self.assertEqual(self.depends[ref], ["part-part-libstdc---12", "part-part-libgcc-12"])
        compiler = self.refs[self.refs[ref]["properties"][0]["value"]]
        self.assertEqual((compiler["version"], compiler["scope"]), ("12.2.0", "excluded"))
        self.assertEqual(compiler["purl"],
                         "pkg:deb/debian/g%2B%2B-12@12.2.0-14%2Bdeb12u1?arch=amd64&distro=debian-12")

    def test_deb_depends_on_glibc(self):
        self.assertIn("runtime-runtime-libc6-2.35-amd64", self.depends["file-jetzt_1.01-1_amd64.deb"])
        glibc = self.refs["runtime-runtime-libc6-2.35-amd64"]
        self.assertEqual((glibc["version"], glibc["cpe"], glibc["purl"]),
                         ("2.35", "cpe:2.3:a:gnu:glibc:2.35:*:*:*:*:*:*:*",
                          "pkg:deb/debian/libc6?arch=amd64&distro=debian-12"))

    def test_source_archive_the_applications_source_distribution(self):
        self.assertEqual(self.document["metadata"]["component"]["externalReferences"], [{
            "type": "source-distribution", "url": "https://example.org/jetzt/releases/1.01/jetzt-1.01.tar.gz",
            "hashes": [{"alg": "SHA-256", "content": "5" * 64}]}])
        description = fixture.description()
        del description["source"]
        self.assertNotIn("externalReferences", cyclonedx.document(description)["metadata"]["component"])

    def test_every_dependency_names_a_component(self):
        for ref, targets in self.depends.items():
            for target in [ref] + targets:
                self.assertTrue(target == "jetzt" or target in self.refs, target)


if __name__ == "__main__":
    unittest.main()
