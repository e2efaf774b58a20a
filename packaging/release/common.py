"""What the documents of a release share: the time, the addresses, the
suppliers, and how a document is written."""
import datetime
import json
import uuid

import identifiers


def created(settings):
    """SOURCE_DATE_EPOCH as the documents' time stamp."""
    moment = datetime.datetime.fromtimestamp(settings["epoch"], datetime.timezone.utc)
    return moment.strftime("%Y-%m-%dT%H:%M:%SZ")


def address(settings, name):
    """Where the release's file NAME is published."""
    return f"{settings['release_url']}/{name}"


def release_id(description):
    """One identifier for one set of packages: the same release, the same id."""
    files = " ".join(f"{p['file']}={p['sha256']}" for p in description["packages"])
    return uuid.uuid5(uuid.NAMESPACE_URL, description["settings"]["release_url"] + "/" + files)


def debian_supplier(entry):
    """The supplier of a part, compiler or library from Debian's archive:
    (organisation, contact address of the package's Maintainer)."""
    return "Debian", identifiers.maintainer(entry["supplier"])[1]


def by_id(entries):
    return {entry["id"]: entry for entry in entries}


def json_text(document):
    return json.dumps(document, indent=2, ensure_ascii=False) + "\n"


def _yaml_scalar(value):
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, int):
        return str(value)
    text = str(value)
    if "\n" in text:
        raise ValueError("a YAML scalar of one line only")
    # Quoted, so that a value stays a string whatever it looks like ('1.01').
    return "'" + text.replace("'", "''") + "'"


def _yaml_lines(value, indent):
    pad = " " * indent
    lines = []
    if isinstance(value, dict):
        for key, item in value.items():
            if isinstance(item, (dict, list)):
                lines.append(f"{pad}{key}:")
                lines += _yaml_lines(item, indent + (0 if isinstance(item, list) else 2))
            else:
                lines.append(f"{pad}{key}: {_yaml_scalar(item)}")
    else:
        for item in value:
            if isinstance(item, (dict, list)):
                inner = _yaml_lines(item, indent + 2)
                lines.append(f"{pad}- {inner[0].lstrip()}")
                lines += inner[1:]
            else:
                lines.append(f"{pad}- {_yaml_scalar(item)}")
    return lines


def yaml_text(document, schema):
    """A YAML document (keys in the given order) with the language server's
    schema line first."""
    return f"# yaml-language-server: $schema={schema}\n" + "".join(
        line + "\n" for line in _yaml_lines(document, 0))
