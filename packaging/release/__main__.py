"""Writes the bills of materials and the package manager manifests of the
release in FOLDER: first its description, BUILDS/release.json (describe.py),
then from it each document by its own module:

  jetzt-VERSION.spdx.json     SPDX 2.3 (spdx.py)
  jetzt-VERSION.cdx.json      CycloneDX 1.6 (cyclonedx.py)
  jetzt.jetzt*.yaml           winget 1.12.0, when the release has a Windows
                              package (winget.py)
  jetzt.json                  Scoop, when it has the archive (scoop.py)

Nothing depends on the time or the place of the run: the documents' time is
SOURCE_DATE_EPOCH, their identifiers are made from their contents; the
addresses start with JETZT_RELEASE_URL (default: the build's
JETZT_WEBSITE/releases/VERSION).
Usage: python3 packaging/release FOLDER BUILDS
  FOLDER   the release's packages (.deb, .zip, .msi); the documents go there
  BUILDS   the builds that made them, BUILDS/PRESET (tools/release.sh)
"""
import json
import os
import sys

import cyclonedx
import describe
import scoop
import spdx
import winget


def write(path, text):
    # Written whole under another name first: a file that is there is complete.
    with open(path + ".part", "w", encoding="utf-8", newline="\n") as stream:
        stream.write(text)
    os.replace(path + ".part", path)


def main(folder, builds):
    source = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    description = describe.describe(folder, builds, source, os.environ)
    write(os.path.join(builds, "release.json"), json.dumps(description, indent=2, ensure_ascii=False) + "\n")
    for module in (spdx, cyclonedx, winget, scoop):
        for name, text in module.files(description).items():
            write(os.path.join(folder, name), text)
    if scoop.version_template(description["settings"]) is None:
        print(f"release: {description['settings']['release_url']} does not end in the version "
              f"{description['settings']['version']}: the Scoop manifest has no checkver and autoupdate",
              file=sys.stderr)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(*sys.argv[1:])
