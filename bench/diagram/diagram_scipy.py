#!/usr/bin/env python3
"""The diagram handle against scipy in one process, on the inputs that
diagram_bench --dump writes, the two alternating round by round (which one
goes first alternates too). Prints rows like diagram_bench:
    utc part n method round seconds items
Parts and methods:
  graph  py_diagram_read: voronoi_diagram_create, every getter into numpy
         arrays sized beforehand, voronoi_diagram_free (through ctypes);
         scipy_voronoi: scipy.spatial.Voronoi (Qhull) of the same points;
         py_binding_diagram: the Python binding's voronoi.Diagram (which
         also reads the cells' areas and centroids), when it imports.
  find   py_diagram_find: voronoi_diagram_find of the queries on a handle
         made beforehand; scipy_kdtree_build: cKDTree(points);
         scipy_kdtree_query: tree.query(queries) (one thread), tree made
         beforehand. Also a row "find_agree": queries whose two answers are
         the same site, or at the same distance (items; seconds 0).
usage: diagram_scipy.py LIBVORONOI_GRAPH DIR [ROUNDS]
"""
import ctypes
import glob
import os
import sys
import time

import numpy as np
from scipy.spatial import Voronoi, cKDTree

I32 = np.ctypeslib.ndpointer(np.int32, flags="C_CONTIGUOUS")
F32 = np.ctypeslib.ndpointer(np.float32, flags="C_CONTIGUOUS")
F64 = np.ctypeslib.ndpointer(np.float64, flags="C_CONTIGUOUS")
SIDE = 1000.0


def declare(path):
    lib = ctypes.CDLL(path)
    handle_p = ctypes.c_void_p
    lib.voronoi_diagram_create.argtypes = [ctypes.c_int32] + [ctypes.c_float] * 4 + [
        F32, F32, ctypes.POINTER(ctypes.c_void_p)]
    lib.voronoi_diagram_free.argtypes = [handle_p]
    lib.voronoi_diagram_free.restype = None
    lib.voronoi_diagram_vertices.argtypes = [handle_p, F64, F64, ctypes.c_int32]
    lib.voronoi_diagram_edges.argtypes = [handle_p, I32, I32, I32, I32, ctypes.c_int32]
    lib.voronoi_diagram_cells.argtypes = [handle_p, I32, I32, ctypes.c_int32]
    lib.voronoi_diagram_triangles.argtypes = [handle_p, I32, ctypes.c_int32]
    lib.voronoi_diagram_hull.argtypes = [handle_p, I32, ctypes.c_int32]
    lib.voronoi_diagram_find.argtypes = [handle_p, ctypes.c_int32, F64, F64, I32]
    for name in ("create", "vertices", "edges", "cells", "triangles", "hull", "find"):
        getattr(lib, "voronoi_diagram_" + name).restype = ctypes.c_int32
    return lib


def checked(result, what):
    if result < 0:
        raise RuntimeError(f"{what} failed: {result}")
    return result


class Ours:
    def __init__(self, lib, x, y):
        self.lib, self.x, self.y = lib, x, y
        handle = self.create()
        # Counts first (capacity 0), so that the timed reads write at once.
        empty_i, empty_f = np.zeros(1, np.int32), np.zeros(1, np.float64)
        n = len(x)
        counts = [
            lib.voronoi_diagram_vertices(handle, empty_f, empty_f, 0),
            lib.voronoi_diagram_edges(handle, empty_i, empty_i, empty_i, empty_i, 0),
            lib.voronoi_diagram_cells(handle, np.zeros(n + 1, np.int32), empty_i, 0),
            lib.voronoi_diagram_triangles(handle, empty_i, 0),
            lib.voronoi_diagram_hull(handle, empty_i, 0),
        ]
        lib.voronoi_diagram_free(handle)
        self.vertices, self.edges, self.ring, self.triangles, self.hull = (
            checked(c, "count") for c in counts)
        self.vx, self.vy = np.zeros(self.vertices), np.zeros(self.vertices)
        self.e = [np.zeros(self.edges, np.int32) for _ in range(4)]
        self.offsets = np.zeros(n + 1, np.int32)
        self.rings = np.zeros(max(self.ring, 1), np.int32)
        self.corners = np.zeros(3 * max(self.triangles, 1), np.int32)
        self.hull_sites = np.zeros(max(self.hull, 1), np.int32)

    def create(self):
        handle = ctypes.c_void_p()
        checked(self.lib.voronoi_diagram_create(len(self.x), 0, SIDE, 0, SIDE, self.x, self.y,
                                                ctypes.byref(handle)), "create")
        return handle

    def read(self):
        lib = self.lib
        handle = self.create()
        items = checked(lib.voronoi_diagram_vertices(handle, self.vx, self.vy, self.vertices), "vertices")
        items += checked(lib.voronoi_diagram_edges(handle, *self.e, self.edges), "edges")
        items += checked(lib.voronoi_diagram_cells(handle, self.offsets, self.rings, self.ring), "cells")
        items += checked(lib.voronoi_diagram_triangles(handle, self.corners, self.triangles), "triangles")
        items += checked(lib.voronoi_diagram_hull(handle, self.hull_sites, self.hull), "hull")
        lib.voronoi_diagram_free(handle)
        return items


def row(part, n, method, rnd, seconds, items):
    print(f"{time.strftime('%H:%M:%S', time.gmtime())}\t{part}\t{n}\t{method}\t{rnd}\t{seconds:.6f}\t{items}",
          flush=True)


def timed(f):
    t0 = time.perf_counter()
    items = f()
    return time.perf_counter() - t0, items


def load_sites(path, n):
    data = np.fromfile(path, dtype=np.float32)
    return np.ascontiguousarray(data[:n]), np.ascontiguousarray(data[n:])


def binding():
    """The Python binding's Diagram, or None when it does not import."""
    try:
        from voronoi import Diagram
    except ImportError:
        return None
    return Diagram


def graph_part(lib, directory, rounds):
    diagram_class = binding()
    paths = glob.glob(os.path.join(directory, "uniform-*.f32"))
    for path in sorted(paths, key=lambda p: int(os.path.basename(p)[8:-4])):
        n = int(os.path.basename(path)[8:-4])
        x, y = load_sites(path, n)
        points = np.column_stack((x, y)).astype(np.float64)
        ours = Ours(lib, x, y)
        reps = rounds or (3 if n >= 1000000 else 5)
        for r in range(reps):
            order = ("ours", "scipy", "binding") if r % 2 == 0 else ("scipy", "ours", "binding")
            for who in order:
                if who == "ours":
                    t, items = timed(ours.read)
                    row("graph", n, "py_diagram_read", r, t, items)
                elif who == "binding":
                    if diagram_class is None:
                        continue
                    t, d = timed(lambda: diagram_class(points, (0.0, 0.0, SIDE, SIDE)))
                    row("graph", n, "py_binding_diagram", r, t, len(d.vertices) + len(d.edges))
                    d.close()
                else:
                    t, vor = timed(lambda: Voronoi(points))
                    row("graph", n, "scipy_voronoi", r, t, len(vor.vertices) + len(vor.ridge_points))
                    del vor


def find_part(lib, directory, rounds):
    paths = glob.glob(os.path.join(directory, "queries-*.f64"))
    for path in sorted(paths, key=lambda p: int(os.path.basename(p)[8:-4])):
        n = int(os.path.basename(path)[8:-4])
        x, y = load_sites(os.path.join(directory, f"uniform-{n}.f32"), n)
        q = np.fromfile(path, dtype=np.float64)
        qx, qy = np.ascontiguousarray(q[:n]), np.ascontiguousarray(q[n:])
        points = np.column_stack((x, y)).astype(np.float64)
        queries = np.column_stack((qx, qy))
        ours = Ours(lib, x, y)
        handle = ours.create()
        nearest = np.zeros(n, np.int32)
        tree = cKDTree(points)
        reps = rounds or (3 if n >= 1000000 else 5)
        for r in range(reps):
            order = ("ours", "scipy") if r % 2 == 0 else ("scipy", "ours")
            for who in order:
                if who == "ours":
                    t, items = timed(lambda: checked(lib.voronoi_diagram_find(handle, n, qx, qy, nearest), "find"))
                    row("find", n, "py_diagram_find", r, t, items)
                else:
                    t, built = timed(lambda: cKDTree(points))
                    row("find", n, "scipy_kdtree_build", r, t, built.n)
                    del built
                    t, (_, answer) = timed(lambda: tree.query(queries))
                    row("find", n, "scipy_kdtree_query", r, t, len(answer))
        lib.voronoi_diagram_free(handle)
        # The same site, or another at exactly the same distance.
        def dist2(index):
            return (points[index, 0] - qx) ** 2 + (points[index, 1] - qy) ** 2
        agree = int(np.sum((nearest == answer) | (dist2(nearest) == dist2(answer))))
        row("find", n, "find_agree", 0, 0.0, agree)


def main():
    lib = declare(sys.argv[1])
    directory = sys.argv[2]
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 0
    graph_part(lib, directory, rounds)
    find_part(lib, directory, rounds)


if __name__ == "__main__":
    main()
