"""Tests of the voronoi binding's results and argument checks. The shared
library comes from $VORONOI_LIBRARY (or wherever the package finds it);
runs under pytest or python -m unittest, with NumPy or without it."""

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


def segments(*args, **kwargs):
    """The list form, whatever is installed."""
    return voronoi.segments(*args, as_list=True, **kwargs)


def segments_from_points(*args, **kwargs):
    return voronoi.segments_from_points(*args, as_list=True, **kwargs)


def random_sites(count, seed):
    """A fixed pseudo-random set: a linear congruential sequence."""
    state, xs, ys = seed, [], []
    for _ in range(count):
        state = (state * 1103515245 + 12345) % 2**31
        xs.append(state % 10000 / 10.0)
        state = (state * 1103515245 + 12345) % 2**31
        ys.append(state % 10000 / 10.0)
    return xs, ys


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
        got = segments(THREE_X, THREE_Y, BOX)
        self.assertSegmentsClose(got, THREE)
        self.assertTrue(all(type(s) is tuple and len(s) == 4 for s in got))

    def test_two_sites_give_their_bisector_twice_unless_too_close(self):
        self.assertEqual(segments([0, 2], [0, 0], BOX), [(1.0, -10.0, 1.0, 10.0)] * 2)
        self.assertEqual(segments([0, 2], [0, 0], BOX, min_distance=3), [])

    def test_box_order_is_that_of_bounds(self):
        # A box wider than tall: the bisector x = 1 runs from y = -2 to 3.
        self.assertEqual(segments([0, 2], [0, 0], (-5, -2, 5, 3))[0], (1.0, -2.0, 1.0, 3.0))

    def test_fewer_than_two_sites_give_nothing(self):
        self.assertEqual(segments([], [], BOX), [])
        self.assertEqual(segments([1], [1], BOX), [])
        self.assertEqual(segments_from_points([], BOX), [])

    def test_every_input_form_gives_the_same_bits(self):
        expected = segments(THREE_X, THREE_Y, BOX)
        forms = [
            (tuple(THREE_X), tuple(THREE_Y)),
            (array.array("f", THREE_X), array.array("f", THREE_Y)),
            (array.array("d", THREE_X), array.array("i", THREE_Y)),
            ((float(v) for v in THREE_X), iter(THREE_Y)),
        ]
        for xs, ys in forms:
            self.assertEqual(segments(xs, ys, BOX), expected)
        self.assertEqual(segments_from_points(list(zip(THREE_X, THREE_Y)), BOX), expected)
        self.assertEqual(segments_from_points([[0, 0], (4, 0), array.array("f", [2, 3])], BOX), expected)
        self.assertEqual(segments(THREE_X, THREE_Y, [-10.0, -10, 10, 10.0]), expected)

    @unittest.skipIf(numpy is None, "NumPy is not installed")
    def test_numpy_arrays(self):
        expected = segments(THREE_X, THREE_Y, BOX)
        for dtype in (numpy.float32, numpy.float64, numpy.int64):
            xs, ys = numpy.array(THREE_X, dtype=dtype), numpy.array(THREE_Y, dtype=dtype)
            self.assertEqual(segments(xs, ys, BOX), expected)
        both = numpy.array([THREE_X, THREE_Y], dtype=numpy.float64)
        self.assertEqual(segments(both[0], both[1], BOX), expected)  # non-contiguous rows
        self.assertEqual(segments_from_points(both.T, BOX), expected)
        self.assertEqual(segments(THREE_X, THREE_Y, numpy.array(BOX), numpy.float32(0)), expected)

    def test_many_sites_stay_within_the_count_bound_and_box(self):
        xs, ys = random_sites(2000, 12345)
        got = segments(xs, ys, (0, 0, 1000, 1000))
        self.assertGreater(len(got), 2000)
        self.assertLessEqual(len(got), 4 * 2000 - 5)
        for x1, y1, x2, y2 in got:
            self.assertTrue(0 <= x1 <= 1000 and 0 <= x2 <= 1000 and 0 <= y1 <= 1000 and 0 <= y2 <= 1000)


    def test_without_as_list_the_form_follows_numpy(self):
        got = voronoi.segments(THREE_X, THREE_Y, BOX)
        if numpy is None:
            self.assertFalse(voronoi.has_numpy())
            self.assertEqual(got, segments(THREE_X, THREE_Y, BOX))
        else:
            self.assertTrue(voronoi.has_numpy())
            self.assertIsInstance(got, numpy.ndarray)


@unittest.skipIf(numpy is None, "NumPy is not installed")
class ArrayResults(unittest.TestCase):
    def test_a_k_by_4_float32_array_with_the_bits_of_the_list_form(self):
        xs, ys = random_sites(3000, 777)
        for args in [(xs, ys), (numpy.array(xs), numpy.array(ys, dtype=numpy.float32))]:
            got = voronoi.segments(*args, (0, 0, 1000, 1000), min_distance=0.5)
            listed = segments(xs, ys, (0, 0, 1000, 1000), min_distance=0.5)
            self.assertEqual(got.dtype, numpy.float32)
            self.assertEqual(got.shape, (len(listed), 4))
            expected = numpy.array(listed, dtype=numpy.float32)
            numpy.testing.assert_array_equal(got.view(numpy.uint32), expected.view(numpy.uint32))
        points = numpy.column_stack([xs, ys])
        numpy.testing.assert_array_equal(voronoi.segments_from_points(points, (0, 0, 1000, 1000)),
                                         voronoi.segments(xs, ys, (0, 0, 1000, 1000)))

    def test_rows_are_segments_and_columns_are_contiguous(self):
        got = voronoi.segments([0, 2], [0, 0], BOX)
        numpy.testing.assert_array_equal(got, [[1, -10, 1, 10], [1, -10, 1, 10]])
        x1, y1, x2, y2 = got.T
        self.assertTrue(x1.flags.c_contiguous and y2.flags.c_contiguous)
        # The library's own buffer, shrunk to the segments: nothing to spare.
        self.assertEqual(got.base.size, got.size)

    def test_no_segments_give_an_empty_k_by_4_array(self):
        for xs, ys in [([], []), ([1], [1]), ([0, 2], [0, 0])]:
            got = voronoi.segments(xs, ys, BOX, min_distance=3)
            self.assertEqual((got.shape, got.dtype), ((0, 4), numpy.float32))

    def test_results_do_not_share_memory(self):
        a = voronoi.segments(THREE_X, THREE_Y, BOX)
        b = voronoi.segments(THREE_X, THREE_Y, BOX)
        a[:] = 0
        self.assertTrue((b != 0).any())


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
        (lambda: voronoi.segments([0, 1], [0, 1], BOX, min_distance=float("nan")), ValueError, "min_distance is NaN"),
    ]

    # The C function's and voronoi-cli's order (x range, then y range), and
    # other boxes without area, give an empty diagram in the library.
    BAD_BOXES = [
        ((-10, 10, -10, 10), "with xmin < xmax, got (-10.0, 10.0, -10.0, 10.0)"),
        ((0, 5, 10, 5), "with ymin < ymax"),
        ((1, 0, 1, 5), "with xmin < xmax"),
        ((0, 0, 1e-46, 1), "with xmin < xmax"),  # equal as 32-bit floats
        ((0, 0, float("nan"), 1), "box xmax is nan"),
        ((float("-inf"), 0, 1, 1), "box xmin is -inf"),
        ((0, 0, 1, 1e39), "box ymax is inf as a 32-bit float"),
    ]

    NONFINITE_SITES = [
        # (xs, ys, the name and index in the message)
        ([0, 1, float("nan")], [0, 1, 2], "xs[2] is nan"),
        ([0, 1, 2], [float("inf"), 1, 2], "ys[0] is inf"),
        ([0, -1e39, 2], [0, 1, 2], "xs[1] is -inf as a 32-bit float"),
        (array.array("f", [0, float("nan")]), [0, 1], "xs[1] is nan"),
    ]

    def test_bad_arguments_raise_clear_errors(self):
        for call, exception, message in self.CASES:
            with self.assertRaises(exception) as caught:
                call()
            self.assertIn(message, str(caught.exception))

    def test_a_box_out_of_order_or_without_area_is_refused_naming_the_order(self):
        for box, message in self.BAD_BOXES:
            with self.assertRaises(ValueError, msg=str(box)) as caught:
                voronoi.segments([0, 1], [0, 1], box)
            text = str(caught.exception)
            self.assertIn(message, text)
            if "<" in message:
                self.assertIn("(xmin, ymin, xmax, ymax)", text)
                self.assertIn("x range then y range", text)

    def test_nonfinite_sites_are_refused_unless_allowed(self):
        for xs, ys, message in self.NONFINITE_SITES:
            with self.assertRaises(ValueError) as caught:
                voronoi.segments(xs, ys, BOX)
            self.assertIn(message, str(caught.exception))
            self.assertIn("allow_nonfinite=True", str(caught.exception))
            voronoi.segments(xs, ys, BOX, allow_nonfinite=True)
        with self.assertRaisesRegex(ValueError, r"points y\[1\] is nan"):
            voronoi.segments_from_points([(0, 0), (1, float("nan"))], BOX)

    def test_one_nan_among_many_sites_no_longer_changes_the_result_silently(self):
        xs, ys = random_sites(1000, 99)
        clean = len(segments(xs, ys, (0, 0, 1000, 1000)))
        ys[500] = float("nan")
        with self.assertRaisesRegex(ValueError, r"ys\[500\] is nan"):
            voronoi.segments(xs, ys, (0, 0, 1000, 1000))
        spoilt = segments(xs, ys, (0, 0, 1000, 1000), allow_nonfinite=True)
        self.assertNotEqual(len(spoilt), clean)

    @unittest.skipIf(numpy is None, "NumPy is not installed")
    def test_nonfinite_numpy_sites_are_found_by_position(self):
        xs = numpy.arange(10, dtype=numpy.float64)
        xs[7] = 1e300  # infinite once rounded to a 32-bit float
        with self.assertRaisesRegex(ValueError, r"xs\[7\] is inf"):
            voronoi.segments(xs, numpy.arange(10), BOX)
        points = numpy.zeros((5, 2), dtype=numpy.float32)
        points[3, 0] = numpy.nan
        with self.assertRaisesRegex(ValueError, r"points x\[3\] is nan"):
            voronoi.segments_from_points(points, BOX)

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
                mock.patch.object(_library, "file_names", return_value=["libvoronoi-missing.so"]), \
                mock.patch.object(_library.ctypes.util, "find_library", return_value=None):
            with self.assertRaises(voronoi.LibraryNotFoundError) as caught:
                _library.load()
        message = str(caught.exception)
        self.assertIn("set VORONOI_LIBRARY to its path", message)
        self.assertIn("libvoronoi-missing.so", message)

    def test_a_library_next_to_the_package_is_found(self):
        library = os.environ.get(voronoi.ENV_VARIABLE)
        if not library:
            self.skipTest("needs VORONOI_LIBRARY to copy the library from")
        with tempfile.TemporaryDirectory() as root:
            package = os.path.join(root, "voronoi")
            shutil.copytree(os.path.dirname(voronoi.__file__), package,
                            ignore=shutil.ignore_patterns("__pycache__", "*.so*"))
            shutil.copy(library, os.path.join(package, _library.file_names()[0]))
            env = {k: v for k, v in os.environ.items()
                   if k not in (voronoi.ENV_VARIABLE, "LD_LIBRARY_PATH", "PYTHONPATH")}
            code = "import voronoi; print(voronoi.segments([0, 2], [0, 0], (-1, -1, 1, 1), as_list=True))"
            out = subprocess.run([sys.executable, "-c", code], cwd=root, env=env,
                                 capture_output=True, text=True, check=True).stdout
            self.assertEqual(out.strip(), "[(1.0, -1.0, 1.0, 1.0), (1.0, -1.0, 1.0, 1.0)]")


if __name__ == "__main__":
    unittest.main()
