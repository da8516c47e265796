"""Tests of the package as it is built and installed: its version, the
build backend's pyproject reader and a wheel that carries the library."""

import os
import re
import subprocess
import sys
import tempfile
import unittest
import zipfile

import voronoi

HERE = os.path.dirname(os.path.abspath(__file__))
BINDING = os.path.dirname(HERE)
HEADER = os.path.join(BINDING, "..", "..", "include", "voronoi.h")
sys.path.insert(0, os.path.join(BINDING, "_build_backend"))

import toml_subset  # noqa: E402  (the backend's folder is not a package)


class Version(unittest.TestCase):
    @unittest.skipUnless(os.path.exists(HEADER), "not in the source tree")
    def test_the_package_states_the_headers_version(self):
        with open(HEADER, encoding="utf-8") as f:
            text = f.read()
        parts = [re.search(r"^#define VORONOI_VERSION_%s (\d+)$" % p, text, re.M).group(1)
                 for p in ("MAJOR", "MINOR", "PATCH")]
        self.assertEqual(voronoi.__version__, ".".join(parts))


class PyprojectReader(unittest.TestCase):
    PYPROJECT = os.path.join(BINDING, "pyproject.toml")

    def test_the_fallback_reads_pyproject_as_tomllib_does(self):
        with open(self.PYPROJECT, encoding="utf-8") as f:
            text = f.read()
        ours = toml_subset.loads_subset(text)
        self.assertEqual(ours["project"]["name"], "voronoi")
        self.assertEqual(ours["project"]["license"], {"text": "MIT"})
        if toml_subset.tomllib is None:
            self.skipTest("no tomllib to compare with (Python < 3.11)")
        self.assertEqual(ours, toml_subset.tomllib.loads(text))

    def test_the_fallback_reads_its_subset_and_refuses_the_rest(self):
        good = ('# c\n[a]\ns = "x\\"y\\u00e9" # c\nt = \'lit\\\'\nn = -3\nflag = true\n'
                'l = ["p", \'q\', 1]\n[a.b]\ni = { k = "v", m = [ ] }\n')
        expected = {"a": {"s": 'x"y\u00e9', "t": "lit\\", "n": -3, "flag": True, "l": ["p", "q", 1],
                          "b": {"i": {"k": "v", "m": []}}}}
        self.assertEqual(toml_subset.loads_subset(good), expected)
        if toml_subset.tomllib is not None:
            self.assertEqual(toml_subset.tomllib.loads(good), expected)
        for bad in ['a = """x"""', "a = [\n1]", "a = 1.5", "a = 1\na = 2", "a", 'a = "x', "[a\n",
                    'a = "\\q"', "a = 1 2", "a = {b = 1"]:
            with self.assertRaises(toml_subset.TomlSubsetError, msg=bad):
                toml_subset.loads_subset(bad)


class Wheel(unittest.TestCase):
    """A wheel built around an already built library works where it is
    unpacked, with no VORONOI_LIBRARY at run time."""

    def test_the_wheel_carries_the_library_and_finds_it(self):
        library = os.environ.get(voronoi.ENV_VARIABLE)
        if not library:
            self.skipTest("needs VORONOI_LIBRARY, the library to put in the wheel")
        with tempfile.TemporaryDirectory() as work:
            build = ("import sys; sys.path.insert(0, %r); import wheel_backend; "
                     "print(wheel_backend.build_wheel(%r))" % (os.path.join(BINDING, "_build_backend"), work))
            name = subprocess.run([sys.executable, "-c", build], check=True, capture_output=True,
                                  text=True, cwd=BINDING).stdout.strip()
            self.assertRegex(name, r"^voronoi-%s-py3-none-(?!any)\w+\.whl$" % re.escape(voronoi.__version__))
            with zipfile.ZipFile(os.path.join(work, name)) as wheel:
                names = wheel.namelist()
                info = "voronoi-%s.dist-info/" % voronoi.__version__
                self.assertIn("Root-Is-Purelib: false", wheel.read(info + "WHEEL").decode())
                self.assertIn("Version: %s" % voronoi.__version__, wheel.read(info + "METADATA").decode())
                wheel.extractall(os.path.join(work, "site"))
            for expected in ("voronoi/__init__.py", "voronoi/py.typed", "voronoi/libvoronoi.so.1"):
                if expected.endswith(".so.1") and sys.platform in ("win32", "darwin"):
                    continue
                self.assertIn(expected, names)
            env = {k: v for k, v in os.environ.items()
                   if k not in (voronoi.ENV_VARIABLE, "LD_LIBRARY_PATH", "PYTHONPATH")}
            env["PYTHONPATH"] = os.path.join(work, "site")
            code = ("import voronoi; print(voronoi._library.__file__); "
                    "print(voronoi.segments([0, 2], [0, 0], (-1, -1, 1, 1), as_list=True))")
            out = subprocess.run([sys.executable, "-c", code], cwd=work, env=env,
                                 capture_output=True, text=True, check=True).stdout.splitlines()
            self.assertTrue(out[0].startswith(os.path.join(work, "site")), out[0])
            self.assertEqual(out[1], "[(1.0, -1.0, 1.0, 1.0), (1.0, -1.0, 1.0, 1.0)]")


if __name__ == "__main__":
    unittest.main()
