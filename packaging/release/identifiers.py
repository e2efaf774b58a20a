"""Names that scanners match on: package URLs (purl), CPE 2.3 names, the
upstream part of a Debian version, and licence expressions made of others."""
import re
import urllib.parse

# Debian 12: the distro qualifier by which scanners choose the advisory feed.
DEBIAN_DISTRO = "debian-12"


def _encode(text):
    # The purl form: everything but letters, digits and ".-_~" percent-encoded
    # ("libstdc++" is "libstdc%2B%2B"); ':' may stay in a version (an epoch).
    return urllib.parse.quote(text, safe=".-_~")


def purl(kind, namespace, name, version=None, qualifiers=None):
    """A canonical package URL: encoded name and version, qualifiers sorted
    by key, empty ones left out."""
    text = f"pkg:{kind}/{_encode(namespace)}/{_encode(name)}"
    if version:
        text += "@" + urllib.parse.quote(version, safe=".-_~:")
    pairs = sorted((key, value) for key, value in (qualifiers or {}).items() if value)
    if pairs:
        text += "?" + "&".join(f"{key}={_encode(value)}" for key, value in pairs)
    return text


def debian_purl(package, version, architecture):
    """The purl of a Debian 12 package (version: the Debian one, or None)."""
    return purl("deb", "debian", package, version, {"arch": architecture, "distro": DEBIAN_DISTRO})


def cpe(vendor_product, version):
    """CPE 2.3 of an application: vendor_product is the NVD's "VENDOR:PRODUCT"."""
    vendor, product = vendor_product.split(":")

    def quoted(text):
        return re.sub(r"([^A-Za-z0-9._-])", r"\\\1", text)

    return f"cpe:2.3:a:{quoted(vendor)}:{quoted(product)}:{quoted(version)}:*:*:*:*:*:*:*"


def upstream_version(debian_version):
    """The upstream part of a Debian version: without epoch and revision
    ("1:12.2.0-14+deb12u1" is "12.2.0")."""
    version = debian_version.split(":", 1)[-1]
    return version.rsplit("-", 1)[0] if "-" in version else version


def combined_licence(expressions):
    """One SPDX expression of everything that code under each of the given
    expressions makes up: the terms joined by AND, each once, in order
    ("MIT", "MIT AND BSD-3-Clause" gives "MIT AND BSD-3-Clause")."""
    terms = []
    for expression in expressions:
        for term in expression.split(" AND "):
            if term not in terms:
                terms.append(term)
    return " AND ".join(terms)


def maintainer(text):
    """A Maintainer field "Name <address>" as (name, address)."""
    match = re.fullmatch(r"\s*(.*?)\s*<([^>]*)>\s*", text)
    return (match.group(1), match.group(2)) if match else (text.strip(), None)
