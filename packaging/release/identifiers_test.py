import unittest

import identifiers


class PurlTest(unittest.TestCase):
    def test_canonical_form(self):
        cases = [
            (("libstdc++-12-dev", "12.2.0-14+deb12u1", "amd64"),
             "pkg:deb/debian/libstdc%2B%2B-12-dev@12.2.0-14%2Bdeb12u1?arch=amd64&distro=debian-12"),
            (("libc6", None, "armhf"), "pkg:deb/debian/libc6?arch=armhf&distro=debian-12"),
            (("tzdata", "1:2024a-0+deb12u1", "all"),
             "pkg:deb/debian/tzdata@1:2024a-0%2Bdeb12u1?arch=all&distro=debian-12"),
        ]
        for arguments, expected in cases:
            with self.subTest(arguments=arguments):
                self.assertEqual(identifiers.debian_purl(*arguments), expected)

    def test_qualifiers_sorted_empty_ones_left_out(self):
        self.assertEqual(identifiers.purl("generic", "x", "a b", "1", {"z": "1", "a": "x y", "m": ""}),
                         "pkg:generic/x/a%20b@1?a=x%20y&z=1")


class CpeTest(unittest.TestCase):
    def test_names(self):
        self.assertEqual(identifiers.cpe("gnu:gcc", "12.2.0"), "cpe:2.3:a:gnu:gcc:12.2.0:*:*:*:*:*:*:*")
        self.assertEqual(identifiers.cpe("mingw-w64:mingw-w64", "10.0.0"),
                         "cpe:2.3:a:mingw-w64:mingw-w64:10.0.0:*:*:*:*:*:*:*")
        # Characters outside the plain set are quoted with a backslash.
        self.assertEqual(identifiers.cpe("a:b", "1+x"), "cpe:2.3:a:a:b:1\\+x:*:*:*:*:*:*:*")


class VersionTest(unittest.TestCase):
    def test_upstream_part(self):
        for debian, upstream in [("12.2.0-14+deb12u1+25.2+b1", "12.2.0"), ("12.2.0-14cross1", "12.2.0"),
                                 ("1:2.36-9+deb12u4", "2.36"), ("10.0.0", "10.0.0"),
                                 ("1.2-3-4", "1.2-3")]:
            with self.subTest(debian=debian):
                self.assertEqual(identifiers.upstream_version(debian), upstream)


class LicenceTest(unittest.TestCase):
    def test_combined(self):
        gcc = "GPL-3.0-or-later WITH GCC-exception-3.1"
        self.assertEqual(identifiers.combined_licence(["MIT", gcc, gcc]), f"MIT AND {gcc}")
        self.assertEqual(identifiers.combined_licence(["MIT", "MIT AND BSD-3-Clause", "ZPL-2.1", gcc]),
                         f"MIT AND BSD-3-Clause AND ZPL-2.1 AND {gcc}")

    def test_maintainer(self):
        self.assertEqual(identifiers.maintainer("Debian GCC Maintainers <debian-gcc@lists.debian.org>"),
                         ("Debian GCC Maintainers", "debian-gcc@lists.debian.org"))
        self.assertEqual(identifiers.maintainer("Nobody"), ("Nobody", None))


if __name__ == "__main__":
    unittest.main()
