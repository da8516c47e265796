"""voronoi.dask against the single call, on a local cluster of worker
processes: every cell and every neighbour row must be the same bits.
Needs NumPy, dask and distributed (python3-dask python3-distributed) and
the graph library; skipped, with the reason, without them."""

import os
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest

try:
    import numpy
except ImportError:
    numpy = None

try:
    import dask.array
    import distributed
except ImportError:
    distributed = None

import voronoi

SKIP = ("NumPy is not installed" if numpy is None else
        "dask and distributed are not installed (python3-dask python3-distributed)"
        if distributed is None else None)

if SKIP is None:
    import voronoi.dask as vdask


def single(points, box):
    if box is None:
        return voronoi.neighbours(points, csr=True)
    return voronoi.cells(points, box, csr=True)


def distributed_result(points, box, tiles, client):
    if box is None:
        return vdask.neighbours(points, tiles, client)
    return vdask.cells(points, box, tiles, client)


def bits(values):
    values = numpy.ascontiguousarray(values)
    return values.view(numpy.uint64) if values.dtype == numpy.float64 else values


def grid(side, step=1.0):
    g = numpy.arange(side, dtype=numpy.float32) * numpy.float32(step)
    return numpy.stack(numpy.meshgrid(g, g), -1).reshape(-1, 2)


def clusters(rng, n, count, spread):
    centres = rng.random((count, 2))
    return (centres[rng.integers(0, count, n)] + rng.normal(0, spread, (n, 2))).astype(numpy.float32)


def box_around(points, margin=1.0):
    return (float(points[:, 0].min()) - margin, float(points[:, 1].min()) - margin,
            float(points[:, 0].max()) + margin, float(points[:, 1].max()) + margin)


@unittest.skipIf(SKIP is not None, SKIP)
class OnLocalCluster(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.cluster = distributed.LocalCluster(n_workers=3, threads_per_worker=1, processes=True,
                                               memory_limit="1GB", dashboard_address=":0")
        cls.client = distributed.Client(cls.cluster)

    @classmethod
    def tearDownClass(cls):
        cls.client.close()
        cls.cluster.close()

    def assert_identical(self, points, box, tiles, what, chunks=50_000):
        array = dask.array.from_array(points, chunks=(chunks, 2))
        result = distributed_result(array, box, tiles, self.client)
        got = result.compute()
        want = single(points, box)
        context = "%s (%s, tiles %s): rounds %s" % (what, "neighbours" if box is None else "cells",
                                                    tiles, result.rounds)
        self.assertEqual(got[0].dtype, want[0].dtype, context)
        self.assertTrue(numpy.array_equal(got[0], want[0]), context)
        self.assertEqual(got[1].dtype, want[1].dtype, context)
        self.assertTrue(numpy.array_equal(bits(got[1]), bits(want[1])), context)
        return result

    def test_large_inputs_are_the_single_call_to_the_bit(self):
        seed = 20240601
        rng = numpy.random.default_rng(seed)
        n = 200_000
        inputs = {
            "uniform": rng.random((n, 2)).astype(numpy.float32),
            "clustered": clusters(rng, n, 40, 0.02),
            # 448 x 448 integers: cocircular quadruples on every tile border.
            "grid": grid(448)[:n],
        }
        for name, points in inputs.items():
            for box in (box_around(points), None):
                with self.subTest(input=name, box=box, seed=seed):
                    result = self.assert_identical(points, box, (4, 4), "%s, seed %d" % (name, seed))
                    print("%s %s: rounds %s" % (name, result.kind, result.rounds))

    def test_awkward_inputs(self):
        seed = 7
        rng = numpy.random.default_rng(seed)
        uniform = rng.random((20_000, 2)).astype(numpy.float32)
        copies = uniform[rng.integers(0, len(uniform), 3000)]
        with_copies = numpy.concatenate([uniform, copies, -0.0 * copies[:10]])
        rng.shuffle(with_copies)
        # Tiles of 0.25 on [0, 1]: many sites on their borders, copies too.
        snapped = uniform.copy()
        snapped[::3, 0] = numpy.float32(0.25) * rng.integers(0, 5, len(snapped[::3]))
        snapped[:300:3, 1] = numpy.float32(0.5)
        snapped[0], snapped[1] = (0, 0), (1, 1)
        two_corners = numpy.concatenate([rng.random((5000, 2)) * 0.1, 0.9 + rng.random((5000, 2)) * 0.1])
        one_tile = numpy.concatenate([rng.random((8000, 2)), [[100.0, 100.0]]])
        cases = {
            "copies, -0 among them": (with_copies, (4, 4)),
            "sites on tile borders": (snapped, (4, 4)),
            "empty tiles": (two_corners.astype(numpy.float32), (4, 4)),
            "all but one site in one tile": (one_tile.astype(numpy.float32), (4, 4)),
            "grid on the tile borders": (grid(101, 0.25), (4, 4)),
            "one line of sites": (numpy.column_stack((numpy.arange(500.0), numpy.zeros(500))).astype(numpy.float32), (4, 1)),
            "no sites": (numpy.zeros((0, 2), numpy.float32), (2, 2)),
            "one site": (numpy.float32([[0.5, 0.5]]), (2, 2)),
            "two sites": (numpy.float32([[0, 0], [1, 1]]), (2, 2)),
            "three copies": (numpy.float32([[3, 3]] * 3), (2, 2)),
            "one tile": (uniform[:3000], (1, 1)),
            "default tiling": (uniform, None),
        }
        for name, (points, tiles) in cases.items():
            for box in ((-0.5, -0.5, 1.5, 1.5), None):
                with self.subTest(input=name, box=box, seed=seed):
                    self.assert_identical(points, box, tiles, "%s, seed %d" % (name, seed), chunks=4000)

    def test_a_long_line_of_sites_among_others_is_reported(self):
        # Sites on one horizontal line at uneven spacing among scattered
        # ones: the sweep's rows there depend on more than the sites near
        # them (they differ from the Delaunay neighbours, and between a
        # window and the whole input), so the windows disagree.
        rng = numpy.random.default_rng(7)
        points = rng.random((20_000, 2)).astype(numpy.float32)
        points[:1000, 1] = numpy.float32(0.5)
        with self.assertWarnsRegex(RuntimeWarning, "not local"):
            vdask.neighbours(points, (4, 4), self.client).compute()

    def test_files_hold_the_result_tile_by_tile(self):
        rng = numpy.random.default_rng(11)
        points = clusters(rng, 30_000, 8, 0.05)
        box = (0.0, 0.0, 1.0, 1.0)  # some sites outside: empty or partial cells
        for kind in ("cells", "neighbours"):
            with self.subTest(kind=kind), tempfile.TemporaryDirectory() as directory:
                array = dask.array.from_array(points, chunks=(7000, 2))
                result = (vdask.cells(array, box, (3, 3), self.client) if kind == "cells"
                          else vdask.neighbours(array, (3, 3), self.client))
                result.to_files(directory)
                files = vdask.read_files(directory)
                self.assertEqual((files.kind, len(files)), (kind, len(points)))
                offsets, values = single(points, box if kind == "cells" else None)
                for i in list(rng.integers(0, len(points), 300)) + [0, len(points) - 1]:
                    want = values[offsets[i]:offsets[i + 1]]
                    self.assertTrue(numpy.array_equal(bits(files[i]), bits(want)), "site %d" % i)
                self.assertEqual(len(os.listdir(directory)), 9 + 5 + 1)

    def test_a_worker_killed_mid_run_changes_nothing(self):
        rng = numpy.random.default_rng(3)
        points = rng.random((60_000, 2)).astype(numpy.float32)

        def slow(block):
            time.sleep(0.4)
            return block

        array = dask.array.from_array(points, chunks=(5000, 2)).map_blocks(slow, dtype=numpy.float32)
        box = (0.0, 0.0, 1.0, 1.0)
        victim = sorted(self.client.scheduler_info()["workers"])[0]
        pid = self.client.run(os.getpid, workers=[victim])[victim]

        def kill():
            time.sleep(1.5)
            os.kill(pid, signal.SIGKILL)

        killer = threading.Thread(target=kill)
        killer.start()
        got = vdask.cells(array, box, (4, 4), self.client).compute()
        killer.join()
        want = voronoi.cells(points, box, csr=True)
        self.assertTrue(numpy.array_equal(got[0], want[0]))
        self.assertTrue(numpy.array_equal(bits(got[1]), bits(want[1])))
        self.client.wait_for_workers(3, timeout=60)

    def test_the_command_line_writes_the_files(self):
        rng = numpy.random.default_rng(5)
        points = rng.random((20_000, 2)).astype(numpy.float32)
        with tempfile.TemporaryDirectory() as directory:
            source = os.path.join(directory, "sites.npy")
            numpy.save(source, points)
            out = os.path.join(directory, "cells")
            done = subprocess.run(
                [sys.executable, "-m", "voronoi.dask", source, "--box", "0", "0", "1", "1",
                 "--scheduler", self.cluster.scheduler_address, "--out", out, "--tiles", "2", "2"],
                capture_output=True, text=True, timeout=120)
            self.assertEqual(done.returncode, 0, done.stderr)
            files = vdask.read_files(out)
            offsets, vertices = voronoi.cells(points, (0, 0, 1, 1), csr=True)
            for i in (0, 1, 9999, 19_999):
                self.assertTrue(numpy.array_equal(bits(files[i]), bits(vertices[offsets[i]:offsets[i + 1]])))

    def test_nonfinite_sites_are_refused_as_the_single_call_refuses_them(self):
        points = numpy.float32([[0, 0], [1, numpy.nan], [2, 2]])
        with self.assertRaises(ValueError):
            vdask.neighbours(points, (2, 2), self.client).compute()
        with self.assertRaises(ValueError):
            voronoi.neighbours(points, csr=True)


if __name__ == "__main__":
    unittest.main()
