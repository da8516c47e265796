"""edges, cells and neighbours: the graph library's functions on NumPy
arrays."""

import ctypes
from typing import Any, Tuple

from ._bounds import max_neighbours, max_segments
from ._convert import FloatArray

try:
    import numpy
except ImportError:  # NumPy is optional for the rest of the package
    numpy = None  # type: ignore[assignment]

OUT_OF_MEMORY = -1
INVALID_ARGUMENT = -2
TOO_LARGE = -3

_INT32_P = ctypes.POINTER(ctypes.c_int32)
_FLOAT_P = ctypes.POINTER(ctypes.c_float)
_DOUBLE_P = ctypes.POINTER(ctypes.c_double)


def _need_numpy(name: str) -> None:
    if numpy is None:
        raise ImportError("voronoi.%s returns NumPy arrays: install NumPy (python3-numpy)" % name)


def _check(status: int, name: str) -> int:
    if status == OUT_OF_MEMORY:
        raise MemoryError("voronoi_%s ran out of memory" % name)
    if status == TOO_LARGE:
        raise ValueError("voronoi_%s: the result would have more than 2**31 - 1 entries" % name)
    if status < 0:
        raise ValueError("voronoi_%s rejected its arguments (status %d)" % (name, status))
    return status


def _pointer(array: Any, kind: Any) -> Any:
    return array.ctypes.data_as(kind)


def edges(functions: Any, site_x: FloatArray, site_y: FloatArray, box: Tuple[float, ...],
          min_distance: float) -> Tuple[Any, Any]:
    _need_numpy("edges")
    n = site_x.count
    room = max(1, max_segments(n))
    coords = numpy.zeros((4, room), dtype=numpy.float32)
    pairs = numpy.zeros((2, room), dtype=numpy.int32)
    xmin, ymin, xmax, ymax = box
    k = _check(functions.edges(n, xmin, xmax, ymin, ymax, min_distance, site_x.pointer,
                               site_y.pointer, *(_pointer(c, _FLOAT_P) for c in coords),
                               _pointer(pairs[0], _INT32_P), _pointer(pairs[1], _INT32_P)),
               "edges")
    segments = numpy.ascontiguousarray(coords[:, :k].T)
    ridge_points = numpy.ascontiguousarray(pairs[:, :k].T)
    return segments, ridge_points


def cells(functions: Any, site_x: FloatArray, site_y: FloatArray, box: Tuple[float, ...],
          min_distance: float) -> Tuple[Any, Any]:
    """(offsets, vertices): a query for the count, then the fetch."""
    _need_numpy("cells")
    n = site_x.count
    xmin, ymin, xmax, ymax = box
    offsets = numpy.zeros(n + 1, dtype=numpy.int32)
    total = _check(functions.cells(n, xmin, xmax, ymin, ymax, min_distance, site_x.pointer,
                                   site_y.pointer, None, None, None, 0), "cells")
    vx = numpy.zeros(max(1, total), dtype=numpy.float64)
    vy = numpy.zeros(max(1, total), dtype=numpy.float64)
    again = _check(functions.cells(n, xmin, xmax, ymin, ymax, min_distance, site_x.pointer,
                                   site_y.pointer, _pointer(offsets, _INT32_P),
                                   _pointer(vx, _DOUBLE_P), _pointer(vy, _DOUBLE_P), total),
                   "cells")
    if again != total:
        raise RuntimeError("voronoi_cells gave %d vertices, then %d" % (total, again))
    return offsets, numpy.column_stack((vx[:total], vy[:total]))


def neighbours(functions: Any, site_x: FloatArray, site_y: FloatArray,
               min_distance: float) -> Tuple[Any, Any]:
    """(indptr, indices) of every site's neighbours."""
    _need_numpy("neighbours")
    n = site_x.count
    indptr = numpy.zeros(n + 1, dtype=numpy.int32)
    room = min(max(1, max_neighbours(n)), 2**31 - 1)
    indices = numpy.zeros(room, dtype=numpy.int32)
    total = _check(functions.neighbours(n, min_distance, site_x.pointer, site_y.pointer,
                                        _pointer(indptr, _INT32_P), _pointer(indices, _INT32_P),
                                        room), "neighbours")
    return indptr, indices[:total].copy()
