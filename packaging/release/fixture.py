"""A small description of a release (describe.py's form), for the tests of
the modules that write documents from it."""
import copy

GCC = "GPL-3.0-or-later WITH GCC-exception-3.1"
_DESCRIPTION = {
    "settings": {"version": "1.01", "website": "https://example.org/jetzt", "vendor": "Die Autoren von jetzt",
                 "release_url": "https://example.org/jetzt/releases/1.01", "epoch": 1798761600,
                 "licence": "MIT", "copyright": "Copyright (c) 2009-2019 The jetzt authors"},
    "packages": [
        {"file": "jetzt_1.01-1_amd64.deb", "kind": "deb", "architecture": "amd64", "sha256": "d" * 64,
         "licence": f"MIT AND {GCC}", "requires": ["runtime-libc6-2.35-amd64"],
         "programs": [{"path": "usr/bin/jetzt", "architecture": "amd64", "sha256": "1" * 64,
                       "compiler": "compiler-g---12", "parts": ["part-libstdc---12", "part-libgcc-12"],
                       "licence": f"MIT AND {GCC}"}]},
        {"file": "jetzt-1.01-windows-x64.msi", "kind": "msi", "architecture": "x64", "sha256": "a" * 64,
         "licence": f"MIT AND ZPL-2.1 AND {GCC}",
         "programs": [{"path": "jetzt/jetzt.exe", "architecture": "x64", "sha256": "2" * 64,
                       "compiler": "compiler-mingw", "parts": ["part-mingw"], "licence": "MIT AND ZPL-2.1"}],
         "installer": {"product_code": "{PRODUCT}", "upgrade_code": "{UPGRADE}",
                       "product_name": "jetzt 1.01 (x64)", "product_version": "1.1.0",
                       "manufacturer": "Die Autoren von jetzt", "all_users": "1",
                       "install_folder_property": "INSTALLDIR",
                       "default_install_location": "%ProgramFiles%\\jetzt"}},
        {"file": "jetzt-1.01-windows.zip", "kind": "zip", "architecture": "x86 x64", "sha256": "b" * 64,
         "licence": "MIT AND ZPL-2.1",
         "programs": [{"path": "jetzt-1.01-windows/i686/jetzt.exe", "architecture": "x86", "sha256": "3" * 64,
                       "compiler": "compiler-mingw", "parts": ["part-mingw"], "licence": "MIT AND ZPL-2.1"},
                      {"path": "jetzt-1.01-windows/x86_64/jetzt.exe", "architecture": "x64",
                       "sha256": "4" * 64, "compiler": "compiler-mingw", "parts": ["part-mingw"],
                       "licence": "MIT AND ZPL-2.1"}]},
    ],
    "parts": [
        {"id": "part-libstdc---12", "name": "libstdc++", "version": "12.2.0", "licence": GCC, "cpe": "gnu:gcc",
         "debian_package": "libstdc++-12-dev", "debian_version": "12.2.0-14+deb12u1",
         "debian_architecture": "amd64", "supplier": "Debian GCC Maintainers <debian-gcc@lists.debian.org>"},
        {"id": "part-libgcc-12", "name": "libgcc", "version": "12.2.0", "licence": GCC, "cpe": "gnu:gcc",
         "debian_package": "libgcc-12-dev", "debian_version": "12.2.0-14+deb12u1",
         "debian_architecture": "amd64", "supplier": "Debian GCC Maintainers <debian-gcc@lists.debian.org>"},
        {"id": "part-mingw", "name": "mingw-w64-runtime", "version": "10.0.0", "licence": "ZPL-2.1",
         "cpe": "mingw-w64:mingw-w64", "debian_package": "mingw-w64-x86-64-dev", "debian_version": "10.0.0-3",
         "debian_architecture": "all", "supplier": "Stephen Kitt <skitt@debian.org>"},
    ],
    "compilers": [
        {"id": "compiler-g---12", "name": "GCC", "command": "c++", "version": "12.2.0", "cpe": "gnu:gcc",
         "debian_package": "g++-12", "debian_version": "12.2.0-14+deb12u1", "debian_architecture": "amd64",
         "supplier": "Debian GCC Maintainers <debian-gcc@lists.debian.org>"},
        {"id": "compiler-mingw", "name": "GCC", "command": "x86_64-w64-mingw32-g++-posix", "version": "12.2.0",
         "cpe": "gnu:gcc", "debian_package": "g++-mingw-w64-x86-64-posix",
         "debian_version": "12.2.0-14+deb12u1+25.2+b1", "debian_architecture": "amd64",
         "supplier": "Stephen Kitt <skitt@debian.org>"},
    ],
    "runtime": [
        {"id": "runtime-libc6-2.35-amd64", "name": "glibc", "version": "2.35", "relation": ">=",
         "cpe": "gnu:glibc", "debian_package": "libc6", "debian_architecture": "amd64",
         "supplier": "GNU Libc Maintainers <debian-glibc@lists.debian.org>"},
    ],
    "source": {"file": "jetzt-1.01.tar.gz", "sha256": "5" * 64, "licence": "MIT AND Apache-2.0"},
}


def description():
    """A fresh copy, for a test to change."""
    return copy.deepcopy(_DESCRIPTION)
