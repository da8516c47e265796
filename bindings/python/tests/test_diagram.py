"""Tests of voronoi.Diagram and voronoi.relax, with scipy.spatial as the
oracle where it is installed. Runs under pytest or python -m unittest."""

import contextlib
import pickle
import subprocess
import sys
import threading
import time
import unittest
from copy import deepcopy

import voronoi

try:
    import numpy
except ImportError:
    numpy = None

try:
    import scipy.spatial as spatial
except ImportError:  # also when NumPy is hidden
    spatial = None

UNIT = (0, 0, 1, 1)


@contextlib.contextmanager
def case(**parameters):
    """Names the case (and its seed) in a failure, under pytest too."""
    try:
        yield
    except AssertionError as error:
        raise AssertionError("%s: %s" % (", ".join("%s=%r" % p for p in parameters.items()), error)) from None


def random_sites(seed, n, kind="uniform"):
    """n sites as the library sees them (32-bit floats), in float64."""
    rng = numpy.random.default_rng(seed)
    if kind == "normal":
        points = rng.normal(0.5, 0.15, size=(n, 2))
    else:
        points = rng.uniform(0, 1, size=(n, 2))
    return points.astype(numpy.float32).astype(numpy.float64)


def ring_next(diagram):
    """For each entry of region_vertices, the index of the next entry of
    its ring."""
    offsets = diagram.region_offsets
    entries = numpy.arange(len(diagram.region_vertices))
    nxt = entries + 1
    ends = offsets[1:][offsets[1:] > offsets[:-1]]
    starts = offsets[:-1][offsets[1:] > offsets[:-1]]
    nxt[ends - 1] = starts
    return nxt


def ring_owner(diagram):
    return numpy.repeat(numpy.arange(len(diagram.points)), numpy.diff(diagram.region_offsets))


def polygon_areas(diagram):
    v = diagram.vertices[diagram.region_vertices]
    w = v[ring_next(diagram)]
    cross = v[:, 0] * w[:, 1] - w[:, 0] * v[:, 1]
    return 0.5 * numpy.bincount(ring_owner(diagram), cross, minlength=len(diagram.points))


def centroidal_energy(diagram):
    """The sum over cells of the integral of |p - site|^2 over the cell."""
    owner = ring_owner(diagram)
    site = diagram.points[owner]
    v = diagram.vertices[diagram.region_vertices] - site
    w = diagram.vertices[diagram.region_vertices[ring_next(diagram)]] - site
    cross = v[:, 0] * w[:, 1] - w[:, 0] * v[:, 1]
    second = (v[:, 0] ** 2 + v[:, 0] * w[:, 0] + w[:, 0] ** 2
              + v[:, 1] ** 2 + v[:, 1] * w[:, 1] + w[:, 1] ** 2)
    return float((cross * second).sum() / 12)


def sorted_rows(array):
    return array[numpy.lexsort(array.T[::-1])]


def pairs(rows):
    return {tuple(sorted(int(i) for i in row)) for row in rows}


@unittest.skipIf(numpy is None, "NumPy is not installed")
@unittest.skipIf(spatial is None, "scipy is not installed")
class AgainstScipy(unittest.TestCase):
    # (seed, sites, distribution)
    CASES = [(1, 10, "uniform"), (2, 300, "uniform"), (3, 3000, "uniform"), (4, 2000, "normal"),
             (5, 50000, "uniform")]

    def test_ridges_are_scipys_with_a_box_that_holds_every_vertex(self):
        grid = numpy.array([(i, j) for i in range(28) for j in range(27)], dtype=numpy.float64)
        lattice = numpy.unique(numpy.random.default_rng(18).integers(0, 12, size=(100, 2)), axis=0)
        sets = [("seed %d, %d %s" % case, random_sites(*case)) for case in self.CASES]
        sets += [("grid", grid), ("lattice, seed 18", lattice.astype(numpy.float64))]
        for name, points in sets:
            reference = spatial.Voronoi(points)
            low = numpy.minimum(reference.vertices.min(axis=0), points.min(axis=0)) - 1
            high = numpy.maximum(reference.vertices.max(axis=0), points.max(axis=0)) + 1
            diagram = voronoi.Diagram(points, (low[0], low[1], high[0], high[1]))
            # Inside this box a ridge has non-zero length unless both its
            # vertices are finite and the same (sites on one circle).
            ends = numpy.array(reference.ridge_vertices)
            finite = (ends >= 0).all(axis=1)
            length = numpy.full(len(ends), numpy.inf)
            length[finite] = numpy.hypot(*(reference.vertices[ends[finite, 0]]
                                           - reference.vertices[ends[finite, 1]]).T)
            expected = reference.ridge_points[length > 0]
            with case(sites=name):
                self.assertEqual(pairs(diagram.ridge_points), pairs(expected))
                self.assertEqual(len(diagram.ridge_points), len(expected))

    def test_triangles_are_scipys_delaunay_triangles_counter_clockwise(self):
        for seed, n, kind in self.CASES:
            points = random_sites(seed, n, kind)
            diagram = voronoi.Diagram(points, UNIT)
            with case(seed=seed, n=n, kind=kind):
                self.assertEqual(diagram.triangles.dtype, numpy.int32)
                self.assertEqual(pairs(diagram.triangles), pairs(spatial.Delaunay(points).simplices))
                a, b, c = (points[diagram.triangles[:, k]] for k in range(3))
                cross = (b[:, 0] - a[:, 0]) * (c[:, 1] - a[:, 1]) - (b[:, 1] - a[:, 1]) * (c[:, 0] - a[:, 0])
                self.assertTrue((cross > 0).all())

    def test_hull_is_scipys_convex_hull_from_the_lowest_site(self):
        for seed, n, kind in self.CASES:
            points = random_sites(seed, n, kind)
            hull = voronoi.Diagram(points, UNIT).hull
            expected = list(spatial.ConvexHull(points).vertices)
            with case(seed=seed, n=n, kind=kind):
                start = expected.index(int(hull[0]))
                self.assertEqual(list(hull), expected[start:] + expected[:start])
                lowest = numpy.lexsort((points[:, 0], points[:, 1]))[0]
                self.assertEqual(hull[0], lowest)

    def test_find_gives_a_nearest_site_as_ckdtree_does(self):
        for seed, n, kind in self.CASES:
            points = random_sites(seed, n, kind)
            queries = numpy.random.default_rng(seed + 100).uniform(-0.5, 1.5, size=(5000, 2))
            nearest = voronoi.Diagram(points, UNIT).find(queries)
            distance, _ = spatial.cKDTree(points).query(queries)
            with case(seed=seed, n=n, kind=kind):
                self.assertEqual((nearest.dtype, nearest.shape), (numpy.int32, (5000,)))
                got = numpy.hypot(*(points[nearest] - queries).T)
                numpy.testing.assert_allclose(got, distance, rtol=1e-12, atol=0)


@unittest.skipIf(numpy is None, "NumPy is not installed")
class Graph(unittest.TestCase):
    def test_cells_tile_the_box_and_agree_with_areas_and_centroids(self):
        for seed, n in ((5, 1), (6, 2), (7, 50), (8, 4000)):
            points = random_sites(seed, n) * 18 - 9
            diagram = voronoi.Diagram(points, (-10, -10, 10, 10))
            with case(seed=seed, n=n):
                self.assertAlmostEqual(diagram.areas.sum(), 400.0, places=8)
                numpy.testing.assert_allclose(polygon_areas(diagram), diagram.areas, rtol=1e-9, atol=1e-12)
                self.assertTrue((diagram.areas > 0).all())  # counter-clockwise rings
                # A centroid lies in its cell, so its nearest site is the cell's.
                self.assertTrue((diagram.find(diagram.centroids) == numpy.arange(n)).all())
                # Planar and connected: V - E + (the cells) = 1.
                self.assertEqual(len(diagram.vertices) - len(diagram.edges) + n, 1)

    def test_the_arrays_and_their_shapes(self):
        points = random_sites(9, 40)
        d = voronoi.Diagram(points, UNIT)
        n, ridges = 40, len(d.ridge_points)
        shapes = [("points", numpy.float64, (n, 2)), ("vertices", numpy.float64, (len(d.vertices), 2)),
                  ("edges", numpy.int32, (len(d.edge_points), 2)), ("ridge_vertices", numpy.int32, (ridges, 2)),
                  ("ridge_points", numpy.int32, (ridges, 2)), ("region_offsets", numpy.int32, (n + 1,)),
                  ("region_vertices", numpy.int32, (int(d.region_offsets[-1]),)),
                  ("point_region", numpy.int32, (n,)), ("hull", numpy.int32, (len(d.hull),)),
                  ("triangles", numpy.int32, (len(d.triangles), 3)), ("areas", numpy.float64, (n,)),
                  ("centroids", numpy.float64, (n, 2))]
        for name, dtype, shape in shapes:
            with case(name=name):
                self.assertEqual((getattr(d, name).dtype, getattr(d, name).shape), (dtype, shape))
        self.assertTrue((d.points == points).all())
        self.assertEqual(d.box, (0.0, 0.0, 1.0, 1.0))
        self.assertEqual([d.regions[i] for i in d.point_region],
                         [list(d.region_vertices[a:b]) for a, b in zip(d.region_offsets, d.region_offsets[1:])])
        box = d.edge_points[:, 1] < 0
        self.assertTrue((d.edge_points[~box] == d.ridge_points).all())
        self.assertTrue((d.edges[~box] == d.ridge_vertices).all())
        self.assertTrue((d.ridge_points[:, 0] < d.ridge_points[:, 1]).all())
        self.assertTrue((d.edges[:, 0] != d.edges[:, 1]).all())
        # Each ridge is a side of both its cells' rings, in opposite directions.
        sides = set(zip(ring_owner(d), d.region_vertices, d.region_vertices[ring_next(d)]))
        for (a, b), (u, v) in zip(d.ridge_points, d.ridge_vertices):
            self.assertTrue({(a, u, v), (b, v, u)} <= sides or {(a, v, u), (b, u, v)} <= sides)
        # Box pieces lie on the box.
        first, second = d.vertices[d.edges[box, 0]], d.vertices[d.edges[box, 1]]
        on_one_side = (first == second) & ((first == 0) | (first == 1))
        self.assertTrue(on_one_side.any(axis=1).all())

    def test_four_cells_of_a_grid_meet_at_one_vertex(self):
        grid = numpy.array([(i, j) for i in range(4) for j in range(4)], dtype=numpy.float64)
        d = voronoi.Diagram(grid, (-1, -1, 4, 4))
        centres = [(i + 0.5, j + 0.5) for i in range(3) for j in range(3)]
        for centre in centres:
            at = numpy.flatnonzero((d.vertices == centre).all(axis=1))
            self.assertEqual(len(at), 1, centre)
            self.assertEqual(sum(int(at[0]) in region for region in d.regions), 4, centre)
        self.assertEqual(len(numpy.unique(d.vertices, axis=0)), len(d.vertices))
        self.assertEqual(len(d.ridge_points), 24)  # the grid's sides: no diagonal
        steps = numpy.abs(grid[d.ridge_points[:, 0]] - grid[d.ridge_points[:, 1]]).sum(axis=1)
        self.assertTrue((steps == 1).all())
        self.assertEqual(len(d.triangles), 18)
        self.assertTrue((d.areas > 0).all())
        self.assertEqual(sorted(d.hull), [0, 3, 12, 15])

    def test_nan_and_repeated_sites_are_left_out_and_the_rest_unchanged(self):
        base = random_sites(10, 60)
        nan = float("nan")
        # (name, extra site, the site it repeats or None, where it goes)
        cases = [("NaN x", (nan, 0.5), None, (0, 30, 60)), ("NaN y", (0.5, nan), None, (0, 60)),
                 ("infinite", (float("inf"), 0), None, (0, 30)), ("repeat", tuple(base[7]), 7, (30, 60))]
        plain = voronoi.Diagram(base, UNIT)
        for name, extra, first, places in cases:
            for at in places:
                points = numpy.insert(base, at, extra, axis=0)
                old = numpy.delete(numpy.arange(61), at)  # new index of each old site
                d = voronoi.Diagram(points, UNIT, allow_nonfinite=True)
                with case(name=name, at=at):
                    self.assertEqual(d.areas[at], 0)
                    self.assertEqual(d.regions[at], [])
                    self.assertTrue(numpy.isnan(d.centroids[at]).all())
                    self.assertNotIn(at, d.triangles)
                    self.assertNotIn(at, d.hull)
                    self.assertEqual(pairs(d.triangles), pairs(old[plain.triangles]))
                    self.assertEqual(list(d.hull), list(old[plain.hull]))
                    self.assertTrue((d.areas[old] == plain.areas).all())
                    self.assertTrue((sorted_rows(d.vertices) == sorted_rows(plain.vertices)).all())
                    found = d.find(points[:, 0], points[:, 1])
                    if first is None:
                        self.assertNotIn(at, found)
                    else:
                        self.assertEqual(found[at], old[first])
                    if name.startswith("NaN"):
                        self.assertEqual(found[at], -1)

    def test_find_forms_nan_queries_and_shapes(self):
        d = voronoi.Diagram([(0, 0), (4, 0), (2, 3)], (-10, -10, 10, 10))
        nan = float("nan")
        # (arguments of find, expected)
        cases = [(([(0.1, 0.2), (3.9, 0), (2, 9)],), [0, 1, 2]), (([[nan, 0], [0, nan]],), [-1, -1]),
                 (([0.1, 3.9], [0, 0]), [0, 1]), ((numpy.zeros((2, 3, 2)),), numpy.zeros((2, 3))),
                 ((numpy.zeros((0, 2)),), numpy.zeros(0)), ((4, 0.5), 1), ((numpy.float32([2]), 2.5), [2]),
                 ((numpy.array([[1, 1]], dtype=numpy.int64),), [0]), (((2, 2.9),), 2)]
        for args, expected in cases:
            with case(args=args):
                got = d.find(*args)
                self.assertEqual(numpy.shape(got), numpy.shape(expected))
                self.assertTrue((numpy.asarray(got) == expected).all())
                self.assertEqual(numpy.asarray(got).dtype, numpy.int32)
        self.assertEqual(voronoi.Diagram([], UNIT).find([(0.5, 0.5)]).tolist(), [-1])

    def test_few_sites(self):
        # (sites, triangles, hull)
        cases = [([], 0, []), ([(0.5, 0.5)], 0, [0]), ([(0.2, 0.5), (0.7, 0.5)], 0, [0, 1]),
                 ([(0.1, 0.1), (0.5, 0.5), (0.9, 0.9), (0.3, 0.3)], 0, [0, 2]),
                 ([(0.5, 0.5)] * 3, 0, [0])]
        for sites, triangles, hull in cases:
            with case(sites=sites):
                d = voronoi.Diagram(sites, UNIT)
                self.assertEqual(len(d.triangles), triangles)
                self.assertEqual(list(d.hull), hull)
                self.assertEqual(d.points.shape, (len(sites), 2))
                if sites:
                    self.assertAlmostEqual(d.areas.sum(), 1.0, places=12)

    def test_both_forms_and_the_callers_arrays_changed_afterwards(self):
        points = random_sites(11, 100)
        xs, ys = points[:, 0].astype(numpy.float32), points[:, 1].astype(numpy.float32)
        by_points = voronoi.Diagram(points, UNIT)
        by_columns = voronoi.Diagram(xs, ys, UNIT)
        by_pairs = voronoi.Diagram([tuple(p) for p in points], box=UNIT)
        for d in (by_columns, by_pairs):
            self.assertTrue((d.ridge_points == by_points.ridge_points).all())
            self.assertTrue((d.region_vertices == by_points.region_vertices).all())
        xs[:] = 0  # the diagram has its own copy
        self.assertTrue((by_columns.find(points) == numpy.arange(100)).all())

    def test_a_copy_or_pickle_is_the_same_diagram(self):
        points = random_sites(17, 300)
        points[4] = numpy.nan
        d = voronoi.Diagram(points, UNIT, allow_nonfinite=True)
        d.close()  # the copy has its own library diagram
        for copy in (pickle.loads(pickle.dumps(d)), deepcopy(d)):
            for name in ("points", "vertices", "edges", "edge_points", "region_vertices", "triangles",
                         "hull", "areas", "centroids"):
                self.assertTrue(numpy.array_equal(getattr(copy, name), getattr(d, name), equal_nan=True), name)
            self.assertEqual(copy.box, d.box)
            self.assertEqual(copy.find([points[7]]).tolist(), [7])

    def test_find_from_threads_and_close(self):
        points = random_sites(12, 2000)
        queries = numpy.random.default_rng(13).uniform(0, 1, size=(20000, 2))
        d = voronoi.Diagram(points, UNIT)
        expected = d.find(queries)
        results, errors = [], []
        start = threading.Barrier(9)

        def work():
            start.wait()
            for _ in range(5):
                try:
                    results.append(bool((d.find(queries) == expected).all()))
                except ValueError as error:  # closed meanwhile
                    errors.append(str(error))

        threads = [threading.Thread(target=work) for _ in range(8)]
        for thread in threads:
            thread.start()
        start.wait()
        deadline = time.monotonic() + 10
        while not results and time.monotonic() < deadline:
            time.sleep(0.001)
        d.close()
        for thread in threads:
            thread.join()
        self.assertTrue(all(results))
        self.assertEqual(len(results) + len(errors), 40)
        self.assertTrue(all("closed" in e for e in errors))
        with self.assertRaises(ValueError):
            d.find(queries)
        d.close()  # again: nothing
        with voronoi.Diagram(points, UNIT) as inside:
            self.assertEqual(inside.find([points[5]]).tolist(), [5])
        self.assertRaises(ValueError, inside.find, [points[5]])
        self.assertEqual(len(d.regions), 2000)  # the arrays stay

    def test_bad_arguments(self):
        nan = float("nan")
        d = voronoi.Diagram([(0, 0), (1, 1)], UNIT)
        cases = [
            (lambda: voronoi.Diagram(numpy.zeros((3, 3)), UNIT), ValueError, "points must have shape (n, 2)"),
            (lambda: voronoi.Diagram([0, 1], [0], UNIT), ValueError, "same length"),
            (lambda: voronoi.Diagram([0, 1], [0, 1]), TypeError, "box"),
            (lambda: voronoi.Diagram([(0, 0)], (0, 1, 0, 1)), ValueError, "xmin < xmax"),
            (lambda: voronoi.Diagram([(0, 0)], (0, 0, 1, nan)), ValueError, "finite"),
            (lambda: voronoi.Diagram([(0, 0)], UNIT, 0.5), TypeError, "positional"),
            (lambda: voronoi.Diagram([(0, nan)], UNIT), ValueError, "points y[0] is nan"),
            (lambda: voronoi.Diagram([(0, "a")], UNIT), TypeError, "points[0] y"),
            (lambda: d.find(numpy.zeros((3, 3))), ValueError, "shape (..., 2)"),
            (lambda: d.find(0.5), ValueError, "shape (..., 2)"),
            (lambda: d.find([["a", "b"]]), TypeError, "numbers"),
            (lambda: d.find([0, 1], [0, 1, 2]), ValueError, "broadcast"),
            (lambda: d.find(), TypeError, "queries or x, y"),
            (lambda: voronoi.relax([(0, 0)], UNIT), TypeError, "iterations"),
            (lambda: voronoi.relax([(0, 0)], UNIT, -1), ValueError, "between 0 and"),
            (lambda: voronoi.relax([(0, 0)], UNIT, 2**31), ValueError, "between 0 and"),
            (lambda: voronoi.relax([(0, 0)], UNIT, 1.5), TypeError, "integer"),
            (lambda: voronoi.relax([(0, 0)], UNIT, True), TypeError, "integer"),
            (lambda: voronoi.relax([(0, 0)], (1, 1, 0, 0), 1), ValueError, "xmin < xmax"),
            (lambda: voronoi.relax([(0, nan)], UNIT, 1), ValueError, "nan"),
        ]
        for call, exception, message in cases:
            with case(message=message):
                with self.assertRaises(exception) as caught:
                    call()
                self.assertIn(message, str(caught.exception))


@unittest.skipIf(numpy is None, "NumPy is not installed")
class Relax(unittest.TestCase):
    def test_one_step_moves_each_site_to_its_centroid_as_a_float(self):
        points = random_sites(14, 500)
        points[3] = points[2]  # a repeated site stays
        points[4] = (5, 5)  # so does one whose cell misses the box
        moved = voronoi.relax(points, UNIT, 1)
        d = voronoi.Diagram(points, UNIT)
        expected = numpy.where(numpy.isnan(d.centroids), points, d.centroids.astype(numpy.float32))
        self.assertEqual((moved.dtype, moved.shape), (numpy.float64, (500, 2)))
        self.assertTrue((moved == expected).all())
        self.assertTrue((moved[[3, 4]] == points[[3, 4]]).all())
        self.assertTrue((voronoi.relax(points[:, 0], points[:, 1], UNIT, 1) == moved).all())
        self.assertTrue((voronoi.relax(points, UNIT, 0) == points).all())

    def test_every_step_lowers_the_centroidal_energy(self):
        for seed, n in ((15, 30), (16, 1000)):
            sites = random_sites(seed, n, "normal")
            energies = []
            for _ in range(6):
                energies.append(centroidal_energy(voronoi.Diagram(sites, UNIT)))
                sites = voronoi.relax(sites, UNIT, 1)
            with case(seed=seed, n=n):
                self.assertTrue(all(b < a for a, b in zip(energies, energies[1:])), energies)
                self.assertTrue((voronoi.relax(random_sites(seed, n, "normal"), UNIT, 6) == sites).all())

    def test_nan_sites_stay(self):
        points = [(0.2, 0.2), (float("nan"), 0.5), (0.8, 0.7)]
        moved = voronoi.relax(points, UNIT, 3, allow_nonfinite=True)
        self.assertTrue(numpy.isnan(moved[1, 0]) and moved[1, 1] == 0.5)
        self.assertTrue(numpy.isfinite(moved[[0, 2]]).all())


# Run in a child whose address space leaves the library 50 MiB: the
# limit must not reach this process.
_OUT_OF_MEMORY = """
import resource, numpy, voronoi
points = numpy.random.default_rng(19).uniform(0, 1, (10**6, 2))
voronoi.Diagram(points[:10], (0, 0, 1, 1))
size = int(open("/proc/self/statm").read().split()[0]) * resource.getpagesize()
resource.setrlimit(resource.RLIMIT_AS, (size + 50 * 2**20, resource.RLIM_INFINITY))
for call in (lambda: voronoi.Diagram(points, (0, 0, 1, 1)), lambda: voronoi.relax(points, (0, 0, 1, 1), 1)):
    try:
        call()
        print("no error")
    except MemoryError as error:
        print(error)
"""


@unittest.skipIf(numpy is None, "NumPy is not installed")
@unittest.skipUnless(sys.platform.startswith("linux"), "the address-space limit is Linux's")
class OutOfMemory(unittest.TestCase):
    def test_the_library_running_out_of_memory_raises_memory_error(self):
        child = subprocess.run([sys.executable, "-c", _OUT_OF_MEMORY], stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, universal_newlines=True, timeout=120)
        self.assertEqual(child.returncode, 0, child.stderr)
        self.assertEqual(child.stdout.splitlines(), ["voronoi_diagram_create ran out of memory",
                                                     "voronoi_relax ran out of memory"])


class WithoutNumpy(unittest.TestCase):
    @unittest.skipIf(numpy is not None, "NumPy is installed")
    def test_diagram_and_relax_ask_for_numpy(self):
        for call in (lambda: voronoi.Diagram([(0, 0)], UNIT), lambda: voronoi.relax([(0, 0)], UNIT, 1)):
            with self.assertRaises(ImportError) as caught:
                call()
            self.assertIn("NumPy", str(caught.exception))


if __name__ == "__main__":
    unittest.main()
