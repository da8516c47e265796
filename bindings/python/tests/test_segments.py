"""Tests of the voronoi binding. The shared library comes from
$VORONOI_LIBRARY (or wherever the package finds it); runs under pytest or
python -m unittest."""

import array
import ctypes
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from unittest import mock

import voronoi
from voronoi import _library

try:
    import numpy
except ImportError:
    numpy = None

BOX = (-10, -10, 10, 10)


def f32(value):
    return ctypes.c_float(value).value


# The three-site diagram, newest segment first, as float32 values.
THREE_X, THREE_Y = [0, 4, 2], [0, 0, 3]
THREE = [
    (2.0, -10.0, 2.0, f32(5 / 6)),
    (2.0, f32(5 / 6), 10.0, f32(-0.5 + 20 / 3)),
    (-10.0, f32(13 / 6 + 20 / 3), 2.0, f32(5 / 6)),
]


class Results(unittest.TestCase):
    def assertSegmentsClose(self, got, expected):
        self.assertEqual(len(got), len(expected))
        for g, e in zip(got, expected):
            for a, b in zip(g, e):
                self.assertAlmostEqual(a, b, delta=1e-5)

    def test_three_sites_come_out_newest_first(self):
        got = voronoi.segments(THREE_X, THREE_Y, BOX)
        self.assertSegmentsClose(got, THREE)
        self.assertTrue(all(type(s) is tuple and len(s) == 4 for s in got))

    def test_two_sites_give_their_bisector_twice_unless_too_close(self):
        self.assertEqual(voronoi.segments([0, 2], [0, 0], BOX), [(1.0, -10.0, 1.0, 10.0)] * 2)
        self.assertEqual(voronoi.segments([0, 2], [0, 0], BOX, min_distance=3), [])

    def test_box_order_is_that_of_bounds(self):
        # A box wider than tall: the bisector x = 1 runs from y = -2 to 3.
        self.assertEqual(voronoi.segments([0, 2], [0, 0], (-5, -2, 5, 3))[0], (1.0, -2.0, 1.0, 3.0))

    def test_fewer_than_two_sites_give_nothing(self):
        self.assertEqual(voronoi.segments([], [], BOX), [])
        self.assertEqual(voronoi.segments([1], [1], BOX), [])
        self.assertEqual(voronoi.segments_from_points([], BOX), [])

    def test_every_input_form_gives_the_same_bits(self):
        expected = voronoi.segments(THREE_X, THREE_Y, BOX)
        forms = [
            (tuple(THREE_X), tuple(THREE_Y)),
            (array.array("f", THREE_X), array.array("f", THREE_Y)),
            (array.array("d", THREE_X), array.array("i", THREE_Y)),
            ((float(v) for v in THREE_X), iter(THREE_Y)),
        ]
        for xs, ys in forms:
            self.assertEqual(voronoi.segments(xs, ys, BOX), expected)
        self.assertEqual(voronoi.segments_from_points(list(zip(THREE_X, THREE_Y)), BOX), expected)
        self.assertEqual(voronoi.segments_from_points([[0, 0], (4, 0), array.array("f", [2, 3])], BOX), expected)
        self.assertEqual(voronoi.segments(THREE_X, THREE_Y, [-10.0, -10, 10, 10.0]), expected)

    @unittest.skipIf(numpy is None, "NumPy is not installed")
    def test_numpy_arrays(self):
        expected = voronoi.segments(THREE_X, THREE_Y, BOX)
        for dtype in (numpy.float32, numpy.float64, numpy.int64):
            xs, ys = numpy.array(THREE_X, dtype=dtype), numpy.array(THREE_Y, dtype=dtype)
            self.assertEqual(voronoi.segments(xs, ys, BOX), expected)
        both = numpy.array([THREE_X, THREE_Y], dtype=numpy.float64)
        self.assertEqual(voronoi.segments(both[0], both[1], BOX), expected)  # non-contiguous rows
        self.assertEqual(voronoi.segments_from_points(both.T, BOX), expected)
        self.assertEqual(voronoi.segments(THREE_X, THREE_Y, numpy.array(BOX), numpy.float32(0)), expected)

    def test_many_sites_stay_within_the_count_bound_and_box(self):
        # A fixed pseudo-random set: a linear congruential sequence.
        state, xs, ys = 12345, [], []
        for _ in range(2000):
            state = (state * 1103515245 + 12345) % 2**31
            xs.append(state % 10000 / 10.0)
            state = (state * 1103515245 + 12345) % 2**31
            ys.append(state % 10000 / 10.0)
        got = voronoi.segments(xs, ys, (0, 0, 1000, 1000))
        self.assertGreater(len(got), 2000)
        self.assertLessEqual(len(got), 4 * 2000 - 5)
        for x1, y1, x2, y2 in got:
            self.assertTrue(0 <= x1 <= 1000 and 0 <= x2 <= 1000 and 0 <= y1 <= 1000 and 0 <= y2 <= 1000)


class BadInput(unittest.TestCase):
    CASES = [
        # (call, exception, part of the message)
        (lambda: voronoi.segments([0, 1, 2], [0, 1], BOX), ValueError, "xs has 3 values, ys has 2"),
        (lambda: voronoi.segments([0, "1"], [0, 1], BOX), TypeError, "xs[1] must be a number, not str"),
        (lambda: voronoi.segments([0, 1], [0, None], BOX), TypeError, "ys[1] must be a number, not NoneType"),
        (lambda: voronoi.segments([0, 1j], [0, 1], BOX), TypeError, "xs[1] must be a number"),
        (lambda: voronoi.segments("01", [0, 1], BOX), TypeError, "xs must be a sequence of numbers, not str"),
        (lambda: voronoi.segments(5, [0, 1], BOX), TypeError, "xs must be a sequence of numbers, not int"),
        (lambda: voronoi.segments([0, 1], [0, 1], (0, 0, 1)), ValueError, "box must be four numbers (xmin, ymin, xmax, ymax), got 3"),
        (lambda: voronoi.segments([0, 1], [0, 1], (0, 0, 1, 1, 2)), ValueError, "got 5"),
        (lambda: voronoi.segments([0, 1], [0, 1], None), TypeError, "box must be four numbers"),
        (lambda: voronoi.segments([0, 1], [0, 1], "0011"), TypeError, "box must be four numbers"),
        (lambda: voronoi.segments([0, 1], [0, 1], (0, 0, "1", 1)), TypeError, "box xmax must be a number"),
        (lambda: voronoi.segments([0, 1], [0, 1], BOX, min_distance="2"), TypeError, "min_distance must be a number"),
        (lambda: voronoi.segments_from_points([(0, 0), (1, 1, 1)], BOX), ValueError, "points[1] must be an (x, y) pair, got 3 values"),
        (lambda: voronoi.segments_from_points([(0, 0), 1], BOX), TypeError, "points[1] must be an (x, y) pair, not int"),
        (lambda: voronoi.segments_from_points([(0, 0), "ab"], BOX), TypeError, "points[1] must be an (x, y) pair, not str"),
        (lambda: voronoi.segments_from_points([(0, "y")], BOX), TypeError, "points[0] y must be a number"),
        (lambda: voronoi.segments_from_points(7, BOX), TypeError, "points must be a sequence of (x, y) pairs"),
    ]

    def test_bad_arguments_raise_clear_errors(self):
        for call, exception, message in self.CASES:
            with self.assertRaises(exception) as caught:
                call()
            self.assertIn(message, str(caught.exception))

    @unittest.skipIf(numpy is None, "NumPy is not installed")
    def test_bad_numpy_arrays(self):
        with self.assertRaisesRegex(ValueError, "xs must be one-dimensional"):
            voronoi.segments(numpy.zeros((2, 2)), [0, 1], BOX)
        with self.assertRaisesRegex(TypeError, "xs must hold numbers"):
            voronoi.segments(numpy.array(["a", "b"]), [0, 1], BOX)
        with self.assertRaisesRegex(ValueError, r"shape \(n, 2\)"):
            voronoi.segments_from_points(numpy.zeros((3, 3)), BOX)

    def test_too_many_sites_are_refused_before_any_work(self):
        with mock.patch("voronoi._convert.MAX_SITES", 2):
            with self.assertRaisesRegex(ValueError, "xs has 3 values; the library takes at most 2 sites"):
                voronoi.segments([0, 1, 2], [0, 1, 2], BOX)
            with self.assertRaisesRegex(ValueError, "at most 2 sites"):
                voronoi.segments_from_points([(0, 0)] * 3, BOX)


class Loading(unittest.TestCase):
    def test_a_bad_explicit_path_is_named(self):
        with self.assertRaisesRegex(voronoi.LibraryNotFoundError, "given path '/no/such/libvoronoi.so'"):
            _library.load("/no/such/libvoronoi.so")
        with mock.patch.dict(os.environ, {voronoi.ENV_VARIABLE: "/no/such/lib.so"}):
            with self.assertRaisesRegex(voronoi.LibraryNotFoundError, r"\$VORONOI_LIBRARY '/no/such/lib.so'"):
                _library.load()

    def test_nothing_found_says_how_to_fix_it(self):
        with mock.patch.dict(os.environ, {}, clear=True), \
                mock.patch.object(_library, "_file_names", return_value=["libvoronoi-missing.so"]), \
                mock.patch.object(_library.ctypes.util, "find_library", return_value=None):
            with self.assertRaises(voronoi.LibraryNotFoundError) as caught:
                _library.load()
        message = str(caught.exception)
        self.assertIn("Set VORONOI_LIBRARY to its path", message)
        self.assertIn("libvoronoi-missing.so", message)

    def test_a_library_next_to_the_package_is_found(self):
        library = os.environ.get(voronoi.ENV_VARIABLE)
        if not library:
            self.skipTest("needs VORONOI_LIBRARY to copy the library from")
        with tempfile.TemporaryDirectory() as root:
            package = os.path.join(root, "voronoi")
            shutil.copytree(os.path.dirname(voronoi.__file__), package,
                            ignore=shutil.ignore_patterns("__pycache__", "*.so*"))
            shutil.copy(library, os.path.join(package, _library._file_names()[0]))
            env = {k: v for k, v in os.environ.items()
                   if k not in (voronoi.ENV_VARIABLE, "LD_LIBRARY_PATH", "PYTHONPATH")}
            code = "import voronoi; print(voronoi.segments([0, 2], [0, 0], (-1, -1, 1, 1)))"
            out = subprocess.run([sys.executable, "-c", code], cwd=root, env=env,
                                 capture_output=True, text=True, check=True).stdout
            self.assertEqual(out.strip(), "[(1.0, -1.0, 1.0, 1.0), (1.0, -1.0, 1.0, 1.0)]")


if __name__ == "__main__":
    unittest.main()
