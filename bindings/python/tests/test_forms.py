"""The two forms every function takes its sites in: points (an (n, 2) array
or a sequence of (x, y) pairs) or xs, ys; and the package's namespace.
Runs under pytest or python -m unittest, with NumPy or without it."""

import unittest

import voronoi

try:
    import numpy
except ImportError:
    numpy = None

BOX = (-10, -10, 10, 10)
XS = [0.0, 4.0, 2.0, 7.5, -3.25, 1.0]
YS = [0.0, 0.0, 3.0, -6.0, 5.5, 1.0]
PAIRS = list(zip(XS, YS))


def same(a, b):
    """Equal results, to the bit for arrays, in any nesting of tuples and lists."""
    if isinstance(a, (tuple, list)) and isinstance(b, (tuple, list)):
        return len(a) == len(b) and all(same(x, y) for x, y in zip(a, b))
    if numpy is not None and isinstance(a, numpy.ndarray):
        return a.dtype == b.dtype and a.shape == b.shape and a.tobytes() == b.tobytes()
    return a == b


class SegmentsForms(unittest.TestCase):
    def test_points_give_the_segments_of_xs_and_ys(self):
        expected = voronoi.segments(XS, YS, BOX, as_list=True)
        self.assertEqual(len(expected), 10)
        calls = [
            lambda **o: voronoi.segments(PAIRS, BOX, **o),
            lambda **o: voronoi.segments([list(p) for p in PAIRS], BOX, **o),
            lambda **o: voronoi.segments(iter(PAIRS), BOX, **o),  # one pass
            lambda **o: voronoi.segments(PAIRS, box=BOX, **o),
            lambda **o: voronoi.segments(points=PAIRS, box=BOX, **o),
            lambda **o: voronoi.segments(xs=XS, ys=YS, box=BOX, **o),
            lambda **o: voronoi.segments(XS, YS, box=BOX, **o),
            lambda **o: voronoi.segments_from_points(PAIRS, BOX, **o),
        ]
        for i, call in enumerate(calls):
            self.assertEqual(call(as_list=True), expected, "call %d" % i)

    def test_min_distance_in_either_form(self):
        far = [(0, 0), (4, 0), (4.5, 0.5)]
        xs, ys = [p[0] for p in far], [p[1] for p in far]
        expected = voronoi.segments(xs, ys, BOX, 1.0, as_list=True)
        self.assertNotEqual(expected, voronoi.segments(xs, ys, BOX, as_list=True))
        self.assertEqual(voronoi.segments(far, BOX, 1.0, as_list=True), expected)
        self.assertEqual(voronoi.segments(far, BOX, min_distance=1.0, as_list=True), expected)
        self.assertEqual(voronoi.segments(far, box=BOX, min_distance=1.0, as_list=True), expected)

    def test_no_sites_in_either_form(self):
        for call in (lambda: voronoi.segments([], BOX, as_list=True),
                     lambda: voronoi.segments([], [], BOX, as_list=True),
                     lambda: voronoi.segments((), box=BOX, as_list=True),
                     lambda: voronoi.segments([], [], box=BOX, as_list=True)):
            self.assertEqual(call(), [])

    def test_calls_that_fit_neither_form_name_both(self):
        cases = [
            (lambda: voronoi.segments(PAIRS), "missing a required argument: 'box'"),
            (lambda: voronoi.segments(XS, BOX), "missing a required argument: 'box'"),
            (lambda: voronoi.segments(PAIRS, BOX, 0.5, min_distance=1), "multiple values for argument 'min_distance'"),
            (lambda: voronoi.segments(PAIRS, BOX, colour=1), "unexpected keyword argument 'colour'"),
            (lambda: voronoi.segments(), "missing a required argument: 'points'"),
        ]
        for call, message in cases:
            with self.assertRaises(TypeError) as caught:
                call()
            self.assertIn(message, str(caught.exception))
            self.assertIn("sites go as points (an (n, 2) array or a sequence of (x, y) pairs) or as xs, ys",
                          str(caught.exception))

    def test_bad_points_are_named(self):
        cases = [
            (lambda: voronoi.segments([(0, 0), (1, 1, 1)], BOX), ValueError, "points[1] must be an (x, y) pair, got 3 values"),
            (lambda: voronoi.segments([(0, 0), "ab"], BOX), TypeError, "points[1] must be an (x, y) pair, not str"),
            (lambda: voronoi.segments([(0, 0), (1, float("nan"))], BOX), ValueError, "points y[1] is nan"),
        ]
        for call, exception, message in cases:
            with self.assertRaises(exception) as caught:
                call()
            self.assertIn(message, str(caught.exception))


@unittest.skipIf(numpy is None, "NumPy is not installed")
class NumpyForms(unittest.TestCase):
    def setUp(self):
        self.points = numpy.random.default_rng(3).uniform(-9, 9, size=(300, 2))
        self.xs, self.ys = self.points[:, 0], self.points[:, 1]

    def test_every_function_takes_an_n_by_2_array(self):
        pairs = [tuple(p) for p in self.points]
        like = ArrayLike(self.points)
        forms = [
            ("segments", lambda s, **o: voronoi.segments(s, BOX, **o), lambda: voronoi.segments(self.xs, self.ys, BOX)),
            ("edges", lambda s, **o: voronoi.edges(s, BOX, **o), lambda: voronoi.edges(self.xs, self.ys, BOX)),
            ("cells", lambda s, **o: voronoi.cells(s, BOX, **o), lambda: voronoi.cells(self.xs, self.ys, BOX)),
            ("cells csr", lambda s, **o: voronoi.cells(s, BOX, csr=True, **o),
             lambda: voronoi.cells(self.xs, self.ys, BOX, csr=True)),
            ("neighbours", lambda s, **o: voronoi.neighbours(s, **o), lambda: voronoi.neighbours(self.xs, self.ys)),
            ("neighbours csr", lambda s, **o: voronoi.neighbours(s, csr=True, **o),
             lambda: voronoi.neighbours(self.xs, self.ys, csr=True)),
        ]
        for name, with_points, with_columns in forms:
            expected = with_columns()
            for sites in (self.points, self.points.astype(numpy.float32), pairs, like, list(self.points)):
                self.assertTrue(same(with_points(sites), expected), "%s of %s" % (name, type(sites).__name__))
        self.assertTrue(same(voronoi.cells(points=self.points, box=BOX), voronoi.cells(self.xs, self.ys, BOX)))
        self.assertTrue(same(voronoi.neighbours(points=self.points), voronoi.neighbours(self.xs, self.ys)))

    def test_min_distance_and_options_by_position_and_name(self):
        near = numpy.array([[0, 0], [4, 0], [4.5, 0.5], [1, 5]], dtype=numpy.float64)
        xs, ys = near[:, 0], near[:, 1]
        self.assertTrue(same(voronoi.neighbours(near, 1.0), voronoi.neighbours(xs, ys, 1.0)))
        self.assertTrue(same(voronoi.neighbours(near, min_distance=1.0), voronoi.neighbours(xs, ys, 1.0)))
        self.assertFalse(same(voronoi.neighbours(near, 1.0), voronoi.neighbours(near)))
        self.assertTrue(same(voronoi.edges(near, BOX, 1.0), voronoi.edges(xs, ys, BOX, 1.0)))
        self.assertTrue(same(voronoi.cells(near, BOX, numpy.float32(1.0), csr=True),
                             voronoi.cells(xs, ys, BOX, 1.0, csr=True)))

    def test_no_sites_in_either_form(self):
        empty = numpy.zeros((0, 2))
        self.assertEqual(voronoi.segments(empty, BOX).shape, (0, 4))
        self.assertEqual(voronoi.cells(empty, BOX), [])
        self.assertEqual(voronoi.cells([], BOX), [])
        self.assertEqual(voronoi.neighbours([]), [])
        self.assertEqual(voronoi.neighbours([], []), [])
        self.assertEqual(voronoi.neighbours(numpy.zeros(0), numpy.zeros(0)), [])

    def test_bad_arrays_are_named_in_the_form_of_the_call(self):
        cases = [
            (lambda: voronoi.cells(numpy.zeros((3, 3)), BOX), ValueError, "points must have shape (n, 2), got (3, 3)"),
            (lambda: voronoi.neighbours(numpy.zeros((3, 2, 1))), ValueError, "points must have shape (n, 2)"),
            (lambda: voronoi.cells(numpy.zeros((2, 2)), [0, 1], BOX), ValueError, "xs must be one-dimensional"),
            (lambda: voronoi.edges(numpy.array([[0, 0], [1, numpy.inf]]), BOX), ValueError, "points y[1] is inf"),
            (lambda: voronoi.neighbours(numpy.array([["a", "b"]])), TypeError, "points x must hold numbers"),
        ]
        for call, exception, message in cases:
            with self.assertRaises(exception) as caught:
                call()
            self.assertIn(message, str(caught.exception))


class ArrayLike:
    """What pandas' DataFrame and other array libraries offer NumPy."""

    def __init__(self, values):
        self.values = values

    def __array__(self, dtype=None, copy=None):
        return numpy.asarray(self.values, dtype=dtype)

    def __iter__(self):  # a DataFrame iterates over its column names
        return iter(["x", "y"])


class Namespace(unittest.TestCase):
    def test_only_the_public_names_are_public(self):
        # voronoi.dask, once imported, is an attribute like any submodule.
        public = {name for name in dir(voronoi) if not name.startswith("_")
                  and getattr(getattr(voronoi, name), "__name__", None) != "voronoi." + name}
        self.assertEqual(public, set(voronoi.__all__) - {"__version__"})
        for name in voronoi.__all__:
            self.assertTrue(hasattr(voronoi, name), name)
        namespace = {}
        exec("from voronoi import *", namespace)
        self.assertEqual(set(namespace) - {"__builtins__"}, set(voronoi.__all__))


if __name__ == "__main__":
    unittest.main()
