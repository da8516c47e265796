"""The package's build backend: standard library only, so that
`pip install bindings/python` needs nothing from a package index.

The wheel carries the shared library inside the package, where the binding
looks first. It is the file named by $VORONOI_LIBRARY when that is set at
build time (an already built library), or else one built here with CMake
(Release) from the source tree that holds this package. An sdist holds the
Python package only: building a wheel from it needs $VORONOI_LIBRARY.
"""

import base64
import hashlib
import io
import os
import re
import shutil
import subprocess
import sys
import sysconfig
import tarfile
import tempfile
import zipfile

import toml_subset

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PACKAGE = "voronoi"
SOURCE = os.path.join(ROOT, "src", PACKAGE)
# The library's source tree, when this package sits in it.
PROJECT = os.path.dirname(os.path.dirname(ROOT))
HEADER = os.path.join(PROJECT, "include", "voronoi.h")
# The shared libraries the package loads: (CMake target and file stem, the
# variable that names an already built one at build time).
LIBRARIES = [("voronoi", "VORONOI_LIBRARY"), ("voronoi_graph", "VORONOI_GRAPH_LIBRARY")]


class BuildError(RuntimeError):
    pass


def _read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def _version():
    """The package's version, _version.py's; it must be the header's when
    the header is at hand."""
    match = re.search(r'^__version__ = "([^"]+)"$', _read(os.path.join(SOURCE, "_version.py")), re.M)
    if not match:
        raise BuildError("src/voronoi/_version.py states no __version__")
    version = match.group(1)
    if os.path.exists(HEADER):
        text = _read(HEADER)
        parts = [re.search(r"^#define VORONOI_VERSION_%s (\d+)$" % p, text, re.M) for p in ("MAJOR", "MINOR", "PATCH")]
        if all(parts):
            header = ".".join(p.group(1) for p in parts)
            if header != version:
                raise BuildError("src/voronoi/_version.py says %s, include/voronoi.h %s" % (version, header))
    return version


def _project():
    project = toml_subset.load(os.path.join(ROOT, "pyproject.toml"))["project"]
    return {
        "name": project["name"],
        "version": _version(),
        "summary": project.get("description", ""),
        "requires_python": project.get("requires-python"),
        "license": project.get("license", {}).get("text"),
        "extras": project.get("optional-dependencies", {}),
    }


def _metadata():
    p = _project()
    lines = [
        "Metadata-Version: 2.1",
        "Name: " + p["name"],
        "Version: " + p["version"],
        "Summary: " + p["summary"],
    ]
    if p["license"]:
        lines.append("License: " + p["license"])
    if p["requires_python"]:
        lines.append("Requires-Python: " + p["requires_python"])
    for extra, requirements in sorted(p["extras"].items()):
        lines.append("Provides-Extra: " + extra)
        lines += ['Requires-Dist: %s; extra == "%s"' % (r, extra) for r in requirements]
    lines.append("Description-Content-Type: text/markdown")
    return "\n".join(lines) + "\n\n" + _read(os.path.join(ROOT, "README.md"))


def _dist_info():
    p = _project()
    return "%s-%s.dist-info" % (p["name"], p["version"])


def _platform_tag():
    return re.sub(r"[^A-Za-z0-9]", "_", sysconfig.get_platform())


def _wheel_name(tag):
    p = _project()
    return "%s-%s-%s.whl" % (p["name"], p["version"], tag)


def _digest(data):
    return "sha256=" + base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=").decode()


def _write_wheel(path, files, tag, purelib):
    """files: list of (archive name, bytes, executable). Adds the dist-info
    records."""
    info = _dist_info()
    files = list(files) + [
        (info + "/METADATA", _metadata().encode("utf-8"), False),
        (info + "/WHEEL", ("Wheel-Version: 1.0\nGenerator: wheel_backend\nRoot-Is-Purelib: %s\nTag: %s\n"
                           % ("true" if purelib else "false", tag)).encode(), False),
        (info + "/top_level.txt", (PACKAGE + "\n").encode(), False),
    ]
    licence = os.path.join(PROJECT, "LICENSE")
    if os.path.exists(licence):
        with open(licence, "rb") as f:
            files.append((info + "/LICENSE", f.read(), False))
    record = "".join("%s,%s,%d\n" % (name, _digest(data), len(data)) for name, data, _ in files)
    record += info + "/RECORD,,\n"
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as wheel:
        for name, data, executable in files + [(info + "/RECORD", record.encode(), False)]:
            entry = zipfile.ZipInfo(name, date_time=(1980, 1, 1, 0, 0, 0))
            entry.compress_type = zipfile.ZIP_DEFLATED
            entry.external_attr = (0o755 if executable else 0o644) << 16
            wheel.writestr(entry, data)


def _package_files():
    files = []
    for name in sorted(os.listdir(SOURCE)):
        if name.endswith(".py") or name == "py.typed":
            with open(os.path.join(SOURCE, name), "rb") as f:
                files.append(("%s/%s" % (PACKAGE, name), f.read(), False))
    return files


def _library_name(stem):
    """The file name the binding loads library stem by, from inside the
    package (the first name _library.file_names gives)."""
    if sys.platform == "win32":
        return "%s.dll" % stem
    if sys.platform == "darwin":
        return "lib%s.1.dylib" % stem
    return "lib%s.so.1" % stem


def _cmake_build(work, stems):
    """Builds the shared libraries stems alone (Release) from the source
    tree into work; returns {stem: path}."""
    if not os.path.exists(os.path.join(PROJECT, "CMakeLists.txt")) or not os.path.exists(HEADER):
        raise BuildError(
            "no library to put in the wheel: set %s to a built library (for example "
            "build/default/src/libvoronoi.so), or build from the voronoi source tree, where CMake "
            "builds it" % " and ".join(variable for stem, variable in LIBRARIES if stem in stems))
    cmake = shutil.which("cmake")
    if cmake is None:
        raise BuildError("building the voronoi library needs cmake on the PATH (or set %s to a "
                         "built library)" % LIBRARIES[0][1])
    configure = [cmake, "-S", PROJECT, "-B", work, "-DCMAKE_BUILD_TYPE=Release"]
    configure += ["-D%s=OFF" % option for option in (
        "VORONOI_BUILD_TESTS", "VORONOI_PLATFORM_TESTS", "VORONOI_BUILD_TOOLS",
        "VORONOI_BUILD_EXAMPLES", "VORONOI_BUILD_BENCH", "VORONOI_INSTALL")]
    if shutil.which("ninja"):
        configure += ["-G", "Ninja"]
    jobs = str(min(8, os.cpu_count() or 1))
    build = [cmake, "--build", work, "--parallel", jobs, "--target"] + list(stems)
    for command in (configure, build):
        # Progress goes to stderr: pip shows it with -v, and keeps stdout for itself.
        result = subprocess.run(command, stdout=sys.stderr, stderr=sys.stderr)
        if result.returncode != 0:
            raise BuildError("%s failed with status %d" % (" ".join(command), result.returncode))
    found = {}
    for folder, _, names in os.walk(work):
        for stem in stems:
            if _library_name(stem) in names and stem not in found:
                # libvoronoi.so.1 is a link to the versioned file.
                found[stem] = os.path.realpath(os.path.join(folder, _library_name(stem)))
    missing = [stem for stem in stems if stem not in found]
    if missing:
        raise BuildError("the CMake build made no %s" % ", ".join(_library_name(m) for m in missing))
    return found


def _library_files():
    """(archive name, bytes, executable) of each shared library: the file
    its variable names, or else one built here."""
    paths = {}
    for stem, variable in LIBRARIES:
        given = os.environ.get(variable)
        if given:
            if not os.path.isfile(given):
                raise BuildError("%s names %r, which is not a file" % (variable, given))
            paths[stem] = given
    # A library without its variable is taken from beside one that has it,
    # as a build tree has them.
    for stem, _ in LIBRARIES:
        for given in list(paths.values()):
            beside = os.path.join(os.path.dirname(os.path.abspath(given)), _library_name(stem))
            if stem not in paths and os.path.isfile(beside):
                paths[stem] = beside
    files = []
    with tempfile.TemporaryDirectory(prefix="voronoi-build-") as work:
        missing = [stem for stem, _ in LIBRARIES if stem not in paths]
        if missing:
            paths.update(_cmake_build(work, missing))
        for stem, _ in LIBRARIES:
            with open(paths[stem], "rb") as f:
                files.append(("%s/%s" % (PACKAGE, _library_name(stem)), f.read(), True))
    return files


def get_requires_for_build_wheel(config_settings=None):
    return []


def get_requires_for_build_sdist(config_settings=None):
    return []


def get_requires_for_build_editable(config_settings=None):
    return []


def build_wheel(wheel_directory, config_settings=None, metadata_directory=None):
    # The library is native code: the wheel is for this platform, for any
    # Python 3 (ctypes needs no extension module).
    tag = "py3-none-" + _platform_tag()
    name = _wheel_name(tag)
    _write_wheel(os.path.join(wheel_directory, name), _package_files() + _library_files(), tag,
                 purelib=False)
    return name


def build_editable(wheel_directory, config_settings=None, metadata_directory=None):
    # A .pth file puts the source directory on sys.path; the library comes
    # from $VORONOI_LIBRARY or the system at run time.
    tag = "py3-none-any"
    name = _wheel_name(tag)
    pth = (os.path.join(ROOT, "src") + "\n").encode()
    _write_wheel(os.path.join(wheel_directory, name), [(PACKAGE + "_editable.pth", pth, False)], tag,
                 purelib=True)
    return name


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
