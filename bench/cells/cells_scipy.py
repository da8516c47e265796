#!/usr/bin/env python3
"""scipy's regions on the inputs that cells_bench dumps: the time of
scipy.spatial.Voronoi and of turning its regions into one (m, 2) vertex
array per site (unclipped: scipy does not clip; unbounded regions keep
their finite vertices). Prints rows like cells_bench:
    dist n method reps median_s ns_per_site vertices
usage: cells_scipy.py DIR   (reads DIR/DIST-N.f32)
"""
import glob
import os
import sys
import time

import numpy as np
from scipy.spatial import Voronoi


def regions_of(vor):
    cells = []
    for region_index in vor.point_region:
        region = [v for v in vor.regions[region_index] if v >= 0]
        cells.append(vor.vertices[region])
    return cells


def main():
    directory = sys.argv[1]
    for path in sorted(glob.glob(os.path.join(directory, "*.f32")),
                       key=lambda p: (os.path.basename(p).split("-")[0],
                                      int(os.path.basename(p).split("-")[1].split(".")[0]))):
        dist, n = os.path.basename(path)[:-4].split("-")
        n = int(n)
        data = np.fromfile(path, dtype=np.float32)
        points = np.column_stack((data[:n], data[n:])).astype(np.float64)
        reps = 3 if n >= 1000000 else 5 if n >= 100000 else 11
        build, total = [], []
        vertices = 0
        for _ in range(reps):
            t0 = time.perf_counter()
            vor = Voronoi(points)
            t1 = time.perf_counter()
            cells = regions_of(vor)
            t2 = time.perf_counter()
            build.append(t1 - t0)
            total.append(t2 - t0)
            vertices = sum(len(c) for c in cells)
        for name, times in (("scipy_voronoi", build), ("scipy_regions", total)):
            median = sorted(times)[len(times) // 2]
            print(f"{dist}\t{n}\t{name}\t{reps}\t{median:.6f}\t{median * 1e9 / n:.1f}\t{vertices}",
                  flush=True)


if __name__ == "__main__":
    main()
