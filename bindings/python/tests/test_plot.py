"""Tests of voronoi.plot: with matplotlib where it is installed, and the
message where it is not."""

import sys
import unittest
from unittest import mock

import voronoi

try:
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as pyplot
except ImportError:
    pyplot = None

BOX = (-10, -10, 10, 10)
XS, YS = [0, 4, 2, 7], [0, 0, 3, 5]


@unittest.skipIf(pyplot is None, "matplotlib is not installed")
class Drawing(unittest.TestCase):
    def setUp(self):
        self.figure, self.ax = pyplot.subplots()

    def tearDown(self):
        pyplot.close(self.figure)

    def test_draws_every_segment_the_sites_and_the_box(self):
        result = voronoi.segments(XS, YS, BOX)
        lines = voronoi.plot(self.ax, result, list(zip(XS, YS)), box=BOX, color="red")
        self.assertIn(lines, self.ax.collections)
        paths = lines.get_segments()
        self.assertEqual(len(paths), len(result))
        self.assertEqual([tuple(p[0]) + tuple(p[1]) for p in paths],
                         [tuple(float(v) for v in s) for s in result])
        dots = self.ax.lines[-1]
        self.assertEqual(list(dots.get_xdata()), XS)
        self.assertEqual(self.ax.get_xlim(), (-10.0, 10.0))
        self.assertEqual(len(self.ax.patches), 1)
        self.figure.canvas.draw()

    def test_takes_the_list_form_and_no_sites(self):
        lines = voronoi.plot(self.ax, voronoi.segments(XS, YS, BOX, as_list=True))
        self.assertEqual(len(lines.get_segments()), len(voronoi.segments(XS, YS, BOX, as_list=True)))
        self.assertEqual(len(voronoi.plot(self.ax, []).get_segments()), 0)


class WithoutMatplotlib(unittest.TestCase):
    def test_says_what_is_missing(self):
        with mock.patch.dict(sys.modules, {"matplotlib": None, "matplotlib.collections": None}):
            with self.assertRaisesRegex(ImportError, "voronoi.plot needs matplotlib"):
                voronoi.plot(None, [])


if __name__ == "__main__":
    unittest.main()
