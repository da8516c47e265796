"""Times voronoi.segments at 10^5 and 10^6 uniform sites: the library call
alone (through ctypes, buffers ready), the NumPy array form, the list form,
and the list form turned into an array afterwards.
Medians of several runs; a benchmark, not a test.

usage: VORONOI_LIBRARY=build/default/src/libvoronoi.so \
       PYTHONPATH=bindings/python/src python3 bindings/python/bench/segments_bench.py [N ...]
"""

import statistics
import sys
import time

import numpy

import voronoi
from voronoi import _convert, _output

REPEATS = 5
SEED = 20261223


def median_seconds(call):
    times = []
    for _ in range(REPEATS):
        start = time.perf_counter()
        call()
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def main(counts):
    rng = numpy.random.default_rng(SEED)
    box = (0, 0, 1000, 1000)
    print("sites      segments  call s   array s  list s   list+np.array s  (median of %d, seed %d)"
          % (REPEATS, SEED))
    function = voronoi.load_library()
    for n in counts:
        points = rng.uniform(0, 1000, size=(n, 2)).astype(numpy.float32)
        xs, ys = points[:, 0].copy(), points[:, 1].copy()
        k = len(voronoi.segments(xs, ys, box))
        site_x, site_y = _convert.sites(xs, ys)
        columns = _output.ArrayColumns(_output.capacity(n))
        call_s = median_seconds(lambda: function(n, 0, 1000, 0, 1000, 0, site_x.pointer, site_y.pointer,
                                                 *columns.pointers))
        array_s = median_seconds(lambda: voronoi.segments(xs, ys, box))
        list_s = median_seconds(lambda: voronoi.segments(xs, ys, box, as_list=True))
        both_s = median_seconds(
            lambda: numpy.array(voronoi.segments(xs, ys, box, as_list=True), dtype=numpy.float32))
        print("%-10d %-9d %-8.3f %-8.3f %-8.3f %.3f" % (n, k, call_s, array_s, list_s, both_s))


if __name__ == "__main__":
    main([int(a) for a in sys.argv[1:]] or [10**5, 10**6])
