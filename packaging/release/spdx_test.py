import unittest

import fixture
import spdx


class SpdxTest(unittest.TestCase):
    def setUp(self):
        self.document = spdx.document(fixture.description())
        self.packages = {p["SPDXID"]: p for p in self.document["packages"]}
        self.relations = {(r["spdxElementId"], r["relationshipType"], r["relatedSpdxElement"])
                          for r in self.document["relationships"]}

    def test_package_holds_program_with_its_shipped_hash(self):
        deb, program = spdx.spdx_id("File", "jetzt_1.01-1_amd64.deb"), \
            spdx.spdx_id("Program", "jetzt_1.01-1_amd64.deb", "usr/bin/jetzt")
        self.assertIn((deb, "CONTAINS", program), self.relations)
        self.assertEqual(self.packages[program]["checksums"], [{"algorithm": "SHA256", "checksumValue": "1" * 64}])
        self.assertEqual(self.packages[deb]["licenseConcluded"], f"MIT AND {fixture.GCC}")
        self.assertEqual(self.packages[deb]["downloadLocation"],
                         "https://example.org/jetzt/releases/1.01/jetzt_1.01-1_amd64.deb")

    def test_parts_under_their_own_licence_with_supplier_cpe_and_purl(self):
        part = self.packages[spdx.spdx_id("Part", "part-libstdc---12")]
        self.assertEqual((part["licenseConcluded"], part["licenseDeclared"]), (fixture.GCC, fixture.GCC))
        self.assertEqual(part["versionInfo"], "12.2.0")
        self.assertEqual(part["supplier"], "Organization: Debian (debian-gcc@lists.debian.org)")
        self.assertEqual({r["referenceType"]: r["referenceLocator"] for r in part["externalRefs"]}, {
            "purl": "pkg:deb/debian/libstdc%2B%2B-12-dev@12.2.0-14%2Bdeb12u1?arch=amd64&distro=debian-12",
            "cpe23Type": "cpe:2.3:a:gnu:gcc:12.2.0:*:*:*:*:*:*:*"})

    def test_links_compiler_and_runtime(self):
        program = spdx.spdx_id("Program", "jetzt_1.01-1_amd64.deb", "usr/bin/jetzt")
        self.assertIn((program, "STATIC_LINK", spdx.spdx_id("Part", "part-libgcc-12")), self.relations)
        self.assertIn((spdx.spdx_id("Compiler", "compiler-g---12"), "BUILD_TOOL_OF", program), self.relations)
        glibc = spdx.spdx_id("Runtime", "runtime-libc6-2.35-amd64")
        self.assertIn((spdx.spdx_id("File", "jetzt_1.01-1_amd64.deb"), "DEPENDS_ON", glibc), self.relations)
        self.assertEqual(self.packages[glibc]["versionInfo"], "2.35")
        self.assertIn("cpe:2.3:a:gnu:glibc:2.35:*:*:*:*:*:*:*",
                      [r["referenceLocator"] for r in self.packages[glibc]["externalRefs"]])

    def test_source_archive_every_package_and_program_is_generated_from(self):
        source = self.packages[spdx.spdx_id("Source", "jetzt-1.01.tar.gz")]
        self.assertEqual((source["name"], source["versionInfo"], source["primaryPackagePurpose"]),
                         ("jetzt", "1.01", "SOURCE"))
        self.assertEqual(source["checksums"], [{"algorithm": "SHA256", "checksumValue": "5" * 64}])
        self.assertEqual(source["downloadLocation"], "https://example.org/jetzt/releases/1.01/jetzt-1.01.tar.gz")
        self.assertEqual(source["licenseConcluded"], "MIT AND Apache-2.0")
        self.assertIn(("SPDXRef-DOCUMENT", "DESCRIBES", source["SPDXID"]), self.relations)
        generated = {a for a, kind, b in self.relations if kind == "GENERATED_FROM" and b == source["SPDXID"]}
        built = {ref for ref, p in self.packages.items() if p.get("primaryPackagePurpose") in ("INSTALL", "APPLICATION")
                 and not ref.startswith("SPDXRef-Compiler-")}
        self.assertEqual(generated, built)
        self.assertEqual(len(built), 7)  # three packages, four programs

    def test_no_source_package_without_an_archive(self):
        description = fixture.description()
        del description["source"]
        document = spdx.document(description)
        self.assertNotIn("SOURCE", [p.get("primaryPackagePurpose") for p in document["packages"]])
        self.assertNotIn("GENERATED_FROM", [r["relationshipType"] for r in document["relationships"]])

    def test_every_element_named_exists(self):
        for a, _, b in self.relations:
            for ref in (a, b):
                self.assertTrue(ref == "SPDXRef-DOCUMENT" or ref in self.packages, ref)


if __name__ == "__main__":
    unittest.main()
