"""python -m voronoi.dask INPUT.npy [--box XMIN YMIN XMAX YMAX] [--scheduler
ADDRESS] --out DIR: the cells (with --box) or the neighbours (without) of
an (n, 2) .npy of sites, written tile by tile into DIR."""

import argparse
import sys
import time
from typing import Any, List, Optional

import numpy

_ROWS = 1_000_000  # sites per chunk read from the input


def _parser() -> argparse.ArgumentParser:
    p = argparse.ArgumentParser(prog="python -m voronoi.dask", description=__doc__.split("\n\n")[0])
    p.add_argument("input", help="an (n, 2) .npy of sites (read as float32)")
    p.add_argument("--box", type=float, nargs=4, metavar=("XMIN", "YMIN", "XMAX", "YMAX"),
                   help="write the cells clipped to this box (without it: the neighbours)")
    p.add_argument("--scheduler", metavar="ADDRESS",
                   help="a Dask scheduler, e.g. tcp://host:8786 (default: a local cluster)")
    p.add_argument("--workers", type=int, default=None, help="local cluster: worker processes")
    p.add_argument("--memory-limit", default="2GB", help="local cluster: memory per worker")
    p.add_argument("--tiles", type=int, nargs=2, metavar=("KX", "KY"), help="the tiling")
    p.add_argument("--out", required=True, metavar="DIR", help="where the tiles go")
    p.add_argument("--progress", action="store_true", help="show Dask's progress bar")
    return p


def _load_rows(path: str, start: int, stop: int) -> Any:
    return numpy.asarray(numpy.load(path, mmap_mode="r")[start:stop], dtype=numpy.float32)


def read_points(path: str) -> Any:
    """The .npy as a Dask array whose chunks each worker reads itself."""
    import dask
    import dask.array
    shape = numpy.load(path, mmap_mode="r").shape
    if len(shape) != 2 or shape[1] != 2:
        raise SystemExit("%s: expected an (n, 2) array, got shape %s" % (path, shape))
    parts = [dask.array.from_delayed(dask.delayed(_load_rows)(path, a, min(a + _ROWS, shape[0])),
                                     (min(a + _ROWS, shape[0]) - a, 2), numpy.float32)
             for a in range(0, shape[0], _ROWS)]
    if not parts:
        return dask.array.zeros((0, 2), dtype=numpy.float32)
    return dask.array.concatenate(parts)


def main(argv: Optional[List[str]] = None) -> int:
    args = _parser().parse_args(argv)
    try:
        from distributed import Client, LocalCluster
        from . import dask as vdask
    except ImportError as error:
        print("python -m voronoi.dask: %s" % error, file=sys.stderr)
        return 2
    import os
    cluster = None
    if args.scheduler:
        client = Client(args.scheduler)
    else:
        cluster = LocalCluster(n_workers=args.workers, threads_per_worker=1,
                               memory_limit=args.memory_limit)
        client = Client(cluster)
    try:
        start = time.perf_counter()
        points = read_points(os.path.abspath(args.input))
        tiles = (args.tiles[0], args.tiles[1]) if args.tiles else None
        if args.box:
            result = vdask.cells(points, args.box, tiles, client, progress=args.progress)
        else:
            result = vdask.neighbours(points, tiles, client, progress=args.progress)
        result.to_files(args.out)
        print("%s of %d sites in %s: %.1f s, rounds %s" % (
            result.kind, result.count, args.out, time.perf_counter() - start,
            ", ".join("%d: %d windows, %d not proven" % (r["round"], r["windows"], r["not_proven"])
                      for r in result.rounds)))
    finally:
        client.close()
        if cluster is not None:
            cluster.close()
    return 0
