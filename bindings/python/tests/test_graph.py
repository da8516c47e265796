"""Tests of edges, cells and neighbours through the graph library (found
from $VORONOI_GRAPH_LIBRARY, or beside $VORONOI_LIBRARY); they need NumPy.
Runs under pytest or python -m unittest."""

import math
import random
import unittest

import voronoi

try:
    import numpy
except ImportError:
    numpy = None

BOX = (-10, -10, 10, 10)


def area(polygon):
    x, y = polygon[:, 0], polygon[:, 1]
    return 0.5 * float((x * numpy.roll(y, -1) - numpy.roll(x, -1) * y).sum())


@unittest.skipIf(numpy is None, "NumPy is not installed")
class Graph(unittest.TestCase):
    def test_edges_are_the_segments_with_their_sites(self):
        rng = random.Random(5)
        xs = [rng.uniform(-9, 9) for _ in range(300)]
        ys = [rng.uniform(-9, 9) for _ in range(300)]
        segments, ridge_points = voronoi.edges(xs, ys, BOX)
        self.assertEqual(segments.dtype, numpy.float32)
        self.assertEqual(ridge_points.dtype, numpy.int32)
        self.assertEqual(segments.shape, (len(ridge_points), 4))
        self.assertEqual(ridge_points.shape[1], 2)
        plain = numpy.array(voronoi.segments(xs, ys, BOX), dtype=numpy.float32)
        self.assertTrue(numpy.array_equal(segments.view(numpy.uint32), plain.view(numpy.uint32)))
        sx, sy = numpy.float32(xs), numpy.float32(ys)
        for (x1, y1, x2, y2), (a, b) in zip(segments, ridge_points):
            for x, y in ((x1, y1), (x2, y2)):
                da = math.hypot(x - sx[a], y - sy[a])
                db = math.hypot(x - sx[b], y - sy[b])
                self.assertAlmostEqual(da, db, delta=1e-3 * (1 + da))

    def test_cells_tile_the_box_and_hold_their_sites(self):
        rng = random.Random(9)
        points = numpy.array([[rng.uniform(-9, 9), rng.uniform(-9, 9)] for _ in range(200)])
        polygons = voronoi.cells(points[:, 0], points[:, 1], BOX)
        self.assertEqual(len(polygons), 200)
        self.assertAlmostEqual(sum(area(p) for p in polygons), 400.0, places=6)
        for (x, y), polygon in zip(points.astype(numpy.float32), polygons):
            self.assertEqual(polygon.shape[1], 2)
            self.assertGreater(area(polygon), 0)  # counter-clockwise
            edges = numpy.roll(polygon, -1, axis=0) - polygon
            to_site = numpy.array([x, y]) - polygon
            cross = edges[:, 0] * to_site[:, 1] - edges[:, 1] * to_site[:, 0]
            self.assertTrue((cross >= -1e-9).all())
        offsets, vertices = voronoi.cells(points[:, 0], points[:, 1], BOX, csr=True)
        self.assertEqual(offsets.shape, (201,))
        self.assertEqual(vertices.shape, (int(offsets[-1]), 2))
        self.assertTrue(numpy.array_equal(vertices[offsets[3]:offsets[4]], polygons[3]))

    def test_repeated_and_nan_sites_have_empty_cells(self):
        xs = [0, 4, 0, float("nan"), 2]
        ys = [0, 0, 0, 1, 3]
        with self.assertRaises(ValueError):
            voronoi.cells(xs, ys, BOX)
        polygons = voronoi.cells(xs, ys, BOX, allow_nonfinite=True)
        self.assertEqual([len(p) for p in polygons][2:4], [0, 0])
        self.assertAlmostEqual(sum(area(p) for p in polygons), 400.0, places=9)
        self.assertEqual([list(n) for n in voronoi.neighbours(xs, ys, allow_nonfinite=True)],
                         [[1, 4], [0, 4], [], [], [0, 1]])

    def test_neighbours_are_symmetric_and_match_the_csr_form(self):
        rng = random.Random(3)
        xs = [rng.uniform(0, 1) for _ in range(150)]
        ys = [rng.uniform(0, 1) for _ in range(150)]
        rows = voronoi.neighbours(xs, ys)
        for i, row in enumerate(rows):
            self.assertTrue((numpy.diff(row) > 0).all())
            for j in row:
                self.assertIn(i, rows[j])
        indptr, indices = voronoi.neighbours(xs, ys, csr=True)
        self.assertEqual(list(indices[indptr[7]:indptr[8]]), list(rows[7]))
        # Every pair of a segment is a neighbour pair.
        _, ridge_points = voronoi.edges(xs, ys, (0, 0, 1, 1))
        for a, b in ridge_points:
            self.assertIn(b, rows[a])

    def test_ridge_points_list_the_site_with_the_smaller_y_first(self):
        rng = numpy.random.default_rng(11)
        points = rng.integers(0, 40, size=(400, 2)).astype(numpy.float64)  # ties in y too
        _, ridge_points = voronoi.edges(points, (-1, -1, 41, 41))
        x, y = points[:, 0], points[:, 1]
        a, b = ridge_points[:, 0], ridge_points[:, 1]
        self.assertTrue(((y[a] < y[b]) | ((y[a] == y[b]) & (x[a] < x[b]))).all())
        self.assertTrue((a > b).any())  # so not the smaller index first

    def test_zero_length_neighbour_pairs_on_a_grid_and_how_to_drop_them(self):
        # On a grid every four sites of a square share a circle: the sweep
        # also pairs the diagonals, whose common edge has zero length.
        width, height = 28, 27
        grid = numpy.array([(i, j) for i in range(width) for j in range(height)], dtype=numpy.float64)
        indptr, _ = voronoi.neighbours(grid, csr=True)
        pairs = int(indptr[-1]) // 2
        adjacent = (width - 1) * height + width * (height - 1)
        self.assertGreater(pairs, adjacent)
        # The recipe of neighbours' documentation keeps the grid's sides.
        segments, ridge_points = voronoi.edges(grid, (-1, -1, width, height))
        long = (segments[:, 0] != segments[:, 2]) | (segments[:, 1] != segments[:, 3])
        kept = numpy.unique(numpy.sort(ridge_points[long], axis=1), axis=0)
        self.assertEqual(len(kept), adjacent)
        steps = numpy.abs(grid[kept[:, 0]] - grid[kept[:, 1]]).sum(axis=1)
        self.assertTrue((steps == 1).all())

    def test_bad_arguments(self):
        with self.assertRaises(ValueError):
            voronoi.cells([0, 1], [0], BOX)
        with self.assertRaises(TypeError):
            voronoi.edges([0, "x"], [0, 1], BOX)
        with self.assertRaises((TypeError, ValueError)):
            voronoi.cells([0, 1], [0, 1], (0, 1))
        self.assertEqual(voronoi.cells([], [], BOX), [])
        segments, ridge_points = voronoi.edges([], [], BOX)
        self.assertEqual((segments.shape, ridge_points.shape), ((0, 4), (0, 2)))


if __name__ == "__main__":
    unittest.main()
