"""A minimal build backend for this pure-Python package.

It writes a py3-none-any wheel (and an sdist) with the standard library
only, so that `pip install bindings/python` needs nothing from a package
index.
"""

import base64
import io
import hashlib
import os
import re
import tarfile
import zipfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PACKAGE = "voronoi"
SOURCE = os.path.join(ROOT, "src", PACKAGE)


def _project():
    with open(os.path.join(ROOT, "pyproject.toml"), encoding="utf-8") as f:
        text = f.read()
    section = text.split("[project]", 1)[1].split("\n[", 1)[0]

    def field(key):
        match = re.search(r'^%s\s*=\s*"([^"]*)"' % re.escape(key), section, re.M)
        return match.group(1) if match else None

    return {
        "name": field("name"),
        "version": field("version"),
        "summary": field("description"),
        "requires_python": field("requires-python"),
    }


def _metadata():
    p = _project()
    lines = [
        "Metadata-Version: 2.1",
        "Name: " + p["name"],
        "Version: " + p["version"],
        "Summary: " + p["summary"],
    ]
    if p["requires_python"]:
        lines.append("Requires-Python: " + p["requires_python"])
    lines.append("Description-Content-Type: text/markdown")
    with open(os.path.join(ROOT, "README.md"), encoding="utf-8") as f:
        return "\n".join(lines) + "\n\n" + f.read()


def _dist_info():
    p = _project()
    return "%s-%s.dist-info" % (p["name"], p["version"])


def _wheel_name():
    p = _project()
    return "%s-%s-py3-none-any.whl" % (p["name"], p["version"])


def _digest(data):
    return "sha256=" + base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=").decode()


def _write_wheel(path, files):
    """files: list of (archive name, bytes). Adds the dist-info records."""
    info = _dist_info()
    files = list(files) + [
        (info + "/METADATA", _metadata().encode("utf-8")),
        (info + "/WHEEL", b"Wheel-Version: 1.0\nGenerator: wheel_backend\nRoot-Is-Purelib: true\nTag: py3-none-any\n"),
        (info + "/top_level.txt", (PACKAGE + "\n").encode()),
    ]
    record = "".join("%s,%s,%d\n" % (name, _digest(data), len(data)) for name, data in files)
    record += info + "/RECORD,,\n"
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as wheel:
        for name, data in files + [(info + "/RECORD", record.encode())]:
            wheel.writestr(name, data)


def _package_files():
    files = []
    for name in sorted(os.listdir(SOURCE)):
        if name.endswith(".py"):
            with open(os.path.join(SOURCE, name), "rb") as f:
                files.append(("%s/%s" % (PACKAGE, name), f.read()))
    return files


def get_requires_for_build_wheel(config_settings=None):
    return []


def get_requires_for_build_sdist(config_settings=None):
    return []


def get_requires_for_build_editable(config_settings=None):
    return []


def build_wheel(wheel_directory, config_settings=None, metadata_directory=None):
    _write_wheel(os.path.join(wheel_directory, _wheel_name()), _package_files())
    return _wheel_name()


def build_editable(wheel_directory, config_settings=None, metadata_directory=None):
    # A .pth file puts the source directory on sys.path.
    pth = (os.path.join(ROOT, "src") + "\n").encode()
    _write_wheel(os.path.join(wheel_directory, _wheel_name()), [(PACKAGE + "_editable.pth", pth)])
    return _wheel_name()


def build_sdist(sdist_directory, config_settings=None):
    p = _project()
    base = "%s-%s" % (p["name"], p["version"])
    path = os.path.join(sdist_directory, base + ".tar.gz")
    with tarfile.open(path, "w:gz") as sdist:
        for name in ("pyproject.toml", "README.md", "_build_backend", "src"):
            sdist.add(os.path.join(ROOT, name), arcname=base + "/" + name,
                      filter=lambda t: None if "__pycache__" in t.name else t)
        info = tarfile.TarInfo(base + "/PKG-INFO")
        data = _metadata().encode("utf-8")
        info.size = len(data)
        sdist.addfile(info, io.BytesIO(data))
    return base + ".tar.gz"
