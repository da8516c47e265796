"""Times voronoi.Diagram, Diagram.find and voronoi.relax on uniform sites,
next to scipy.spatial (Voronoi, Delaunay, cKDTree) where it is installed.
Medians of a few runs (one run for the slow scipy constructions); a
benchmark, not a test.

usage: VORONOI_LIBRARY=build/default/src/libvoronoi.so \\
       PYTHONPATH=bindings/python/src python3 bindings/python/bench/diagram_bench.py \\
       [--sites N] [--relax-sites N] [--scipy-sites N]
"""

import argparse
import statistics
import time

import numpy

import voronoi

try:
    import scipy.spatial as spatial
except ImportError:
    spatial = None

SEED = 20261224
BOX = (0.0, 0.0, 1.0, 1.0)


def seconds(call, repeats):
    times = []
    for _ in range(repeats):
        start = time.perf_counter()
        call()
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def uniform(rng, n):
    return rng.uniform(0, 1, size=(n, 2)).astype(numpy.float32).astype(numpy.float64)


def row(what, n, value, note=""):
    print("%-44s %9d %9.3f s  %s" % (what, n, value, note))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sites", type=int, default=10**6)
    parser.add_argument("--relax-sites", type=int, default=10**5)
    parser.add_argument("--scipy-sites", type=int, default=10**6,
                        help="sites for scipy.spatial.Voronoi and Delaunay (slow)")
    parser.add_argument("--repeats", type=int, default=3)
    options = parser.parse_args()
    rng = numpy.random.default_rng(SEED)
    print("seed %d, median of %d runs; scipy %s" % (SEED, options.repeats,
                                                    "missing" if spatial is None else "installed"))

    sites = uniform(rng, options.relax_sites)
    row("relax, 10 steps", options.relax_sites,
        seconds(lambda: voronoi.relax(sites, BOX, 10), options.repeats))
    row("Diagram (for comparison)", options.relax_sites,
        seconds(lambda: voronoi.Diagram(sites, BOX), options.repeats))

    n = options.sites
    sites = uniform(rng, n)
    row("voronoi.Diagram", n, seconds(lambda: voronoi.Diagram(sites, BOX), options.repeats))
    diagram = voronoi.Diagram(sites, BOX)
    queries = rng.uniform(0, 1, size=(n, 2))
    start = time.perf_counter()
    diagram.find(queries[:1])
    row("Diagram.find, first call", 1, time.perf_counter() - start)
    row("Diagram.find", n, seconds(lambda: diagram.find(queries), options.repeats))
    start = time.perf_counter()
    diagram.regions
    row("Diagram.regions, first use (makes the lists)", n, time.perf_counter() - start)
    if spatial is None:
        return
    tree = spatial.cKDTree(sites)
    row("cKDTree build", n, seconds(lambda: spatial.cKDTree(sites), options.repeats))
    row("cKDTree.query", n, seconds(lambda: tree.query(queries), options.repeats))
    m = options.scipy_sites
    row("scipy.spatial.Voronoi", m, seconds(lambda: spatial.Voronoi(sites[:m]), 1))
    row("scipy.spatial.Delaunay", m, seconds(lambda: spatial.Delaunay(sites[:m]), 1))
    if m != n:
        row("voronoi.Diagram", m, seconds(lambda: voronoi.Diagram(sites[:m], BOX), options.repeats))


if __name__ == "__main__":
    main()
