"""Times voronoi.dask.cells on a local cluster of worker processes against
one voronoi.cells call, on uniform sites in the unit square; a benchmark,
not a test.

For each count: the distributed run written to files tile by tile
(to_files, nothing gathered) and, where the client can hold it, gathered
(compute); the single call in a process of its own, with its peak memory;
the workers' peak memory (sampled) and the share of cells that needed a
second round. The sites are made chunk by chunk from fixed seeds, on the
workers for the distributed run and in the single call's process for it.

usage: VORONOI_LIBRARY=build/default/src/libvoronoi.so \\
       PYTHONPATH=bindings/python/src python3 bench/dask_bench.py \\
       [--workers 8] [--memory-limit 2GB] [--no-single] [--no-compute] N [N ...]
"""

import argparse
import json
import os
import resource
import shutil
import subprocess
import sys
import tempfile
import threading
import time

import numpy

SEED = 20261224
ROWS = 1_000_000
BOX = (0.0, 0.0, 1.0, 1.0)


def chunk(k, rows):
    return numpy.random.default_rng(SEED + k).random((rows, 2)).astype(numpy.float32)


def chunk_sizes(n):
    return [min(ROWS, n - a) for a in range(0, n, ROWS)]


def single_call(n):
    """In a fresh process: seconds and peak RSS of voronoi.cells on n sites."""
    code = """
import json, resource, sys, time, numpy, voronoi
sys.path.insert(0, %r)
from dask_bench import chunk, chunk_sizes, BOX
points = numpy.concatenate([chunk(k, r) for k, r in enumerate(chunk_sizes(%d))])
start = time.perf_counter()
offsets, vertices = voronoi.cells(points, BOX, csr=True)
seconds = time.perf_counter() - start
print(json.dumps({"seconds": seconds, "peak_rss": resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024,
                  "vertices": int(offsets[-1])}))
""" % (os.path.dirname(os.path.abspath(__file__)), n)
    done = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True)
    if done.returncode != 0:
        return {"error": done.stderr.strip().splitlines()[-1] if done.stderr.strip() else "exit %d" % done.returncode}
    return json.loads(done.stdout)


class PeakMemory:
    """Samples every worker's resident memory until stopped."""

    def __init__(self, client, every=0.25):
        self.client, self.every, self.peak = client, every, {}
        self._stop = threading.Event()
        self._thread = threading.Thread(target=self._run, daemon=True)

    def _run(self):
        while not self._stop.is_set():
            try:
                for worker, rss in self.client.run(_rss).items():
                    self.peak[worker] = max(self.peak.get(worker, 0), rss)
            except Exception:  # a worker going away between samples
                pass
            self._stop.wait(self.every)

    def __enter__(self):
        self._thread.start()
        return self

    def __exit__(self, *exc):
        self._stop.set()
        self._thread.join()


def _rss():
    import psutil
    return psutil.Process().memory_info().rss


def distributed_points(n):
    import dask
    import dask.array
    sizes = chunk_sizes(n)
    return dask.array.concatenate([
        dask.array.from_delayed(dask.delayed(chunk)(k, r), (r, 2), numpy.float32)
        for k, r in enumerate(sizes)])


def distributed_run(client, n, gather):
    import voronoi.dask as vdask
    out = {}
    directory = tempfile.mkdtemp(prefix="voronoi-dask-bench-")
    try:
        with PeakMemory(client) as memory:
            start = time.perf_counter()
            result = vdask.cells(distributed_points(n), BOX, client=client)
            result.to_files(directory)
            out["to_files_seconds"] = time.perf_counter() - start
        out["to_files_worker_peak_rss"] = max(memory.peak.values())
        out["tiles"] = [result.tiling.kx, result.tiling.ky]
        out["rounds"] = result.rounds
        out["second_round_share"] = result.rounds[0]["not_proven"] / n
    finally:
        shutil.rmtree(directory, ignore_errors=True)
    if gather:
        with PeakMemory(client) as memory:
            start = time.perf_counter()
            offsets, vertices = vdask.cells(distributed_points(n), BOX, client=client).compute()
            out["compute_seconds"] = time.perf_counter() - start
        out["compute_worker_peak_rss"] = max(memory.peak.values())
        out["vertices"] = int(offsets[-1])
        del offsets, vertices
    return out


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("counts", nargs="*", type=float, default=[1e7])
    parser.add_argument("--workers", type=int, default=8)
    parser.add_argument("--memory-limit", default="2GB")
    parser.add_argument("--no-single", action="store_true")
    parser.add_argument("--no-compute", action="store_true")
    args = parser.parse_args()
    from distributed import Client, LocalCluster
    cluster = LocalCluster(n_workers=args.workers, threads_per_worker=1, processes=True,
                           memory_limit=args.memory_limit, dashboard_address=":0")
    client = Client(cluster)
    try:
        for count in args.counts:
            n = int(count)
            row = {"sites": n, "workers": args.workers, "memory_limit": args.memory_limit}
            row.update(distributed_run(client, n, not args.no_compute))
            if not args.no_single:
                row["single"] = single_call(n)
                if "seconds" in row["single"]:
                    row["speedup_to_files"] = row["single"]["seconds"] / row["to_files_seconds"]
                    if "compute_seconds" in row:
                        row["speedup_compute"] = row["single"]["seconds"] / row["compute_seconds"]
            print(json.dumps(row), flush=True)
    finally:
        client.close()
        cluster.close()
    print("client peak RSS %.0f MB" % (resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024),
          file=sys.stderr)


if __name__ == "__main__":
    main()
