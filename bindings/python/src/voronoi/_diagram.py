"""Diagram and relax: the graph library's diagram handle as NumPy arrays."""

import ctypes
import numbers
import weakref
from typing import TYPE_CHECKING, Any, Iterable, List, Optional, Sequence, Tuple, overload

from . import _convert
from ._api import _graph_functions
from ._diagram_handle import Handle
from ._graph import _check, _need_numpy, numpy
from ._library import LibraryNotFoundError
from ._sites import REQUIRED, Sites, bind

if TYPE_CHECKING:
    import numpy as np

_OPTIONS = {"allow_nonfinite": False}
_INT32_MAX = 2**31 - 1
# Queries go to the library in pieces whose count fits its 32-bit argument.
_QUERY_CHUNK = 2**30

_POINTERS = {
    "float32": ctypes.POINTER(ctypes.c_float),
    "float64": ctypes.POINTER(ctypes.c_double),
    "int32": ctypes.POINTER(ctypes.c_int32),
}


def _pointer(array: Any) -> Any:
    return array.ctypes.data_as(_POINTERS[array.dtype.name])


def _diagram_functions() -> Any:
    functions = _graph_functions()
    if functions.diagram is None:
        raise LibraryNotFoundError(
            "the graph library %r has no voronoi_diagram_create: it is older than this "
            "package; install a matching libvoronoi_graph" % getattr(functions.library, "_name", "?"))
    return functions.diagram


def _create(functions: Any, sites: Sites, box: "_convert.Box") -> ctypes.c_void_p:
    xmin, ymin, xmax, ymax = box
    handle = ctypes.c_void_p()
    _check(functions.create(sites.count, xmin, xmax, ymin, ymax, sites.x.pointer,
                            sites.y.pointer, ctypes.byref(handle)), "diagram_create")
    return handle


def _read(name: str, getter: Any, handle: Any, columns: Sequence[Tuple[str, int]]) -> List[Any]:
    """The arrays of one getter: its count at capacity 0, then the fill.
    columns are (dtype, entries per item) of the getter's arrays."""
    count = _check(getter(handle, *([None] * len(columns)), 0), name)
    arrays = [numpy.empty(max(1, count * width), dtype=dtype) for dtype, width in columns]
    again = _check(getter(handle, *(_pointer(a) for a in arrays), count), name)
    if again != count:
        raise RuntimeError("voronoi_%s gave %d items, then %d" % (name, count, again))
    return [a[:count * width] for a, (_, width) in zip(arrays, columns)]


def _float32_column(values: "_convert.FloatArray") -> Any:
    return numpy.frombuffer(values.values, dtype=numpy.float32, count=values.count)


def _query_column(values: Any, name: str) -> Any:
    array = numpy.asarray(values)
    if array.dtype.kind not in "iuf":
        raise TypeError("%s must hold numbers, got an array of %s" % (name, array.dtype))
    return array


class Diagram:
    """Diagram(points, box, *, allow_nonfinite=False)
    Diagram(xs, ys, box, *, allow_nonfinite=False)

    The Voronoi diagram of the sites clipped to box, as a planar graph,
    with its Delaunay triangulation and convex hull: scipy.spatial's
    Voronoi, Delaunay and ConvexHull from one exact triangulation. The sites and box as
    segments() takes them; there is no min_distance (every pair of distinct
    sites keeps its edge, so the cells tile the box). Requires NumPy
    (ImportError without it). NaN and infinite coordinates raise ValueError
    unless allow_nonfinite=True; such sites are then left out: no cell, no
    triangle, never found. A repeated site is represented by its first copy:
    later copies have empty cells and are in no triangle and not in the hull.

    Attributes, all NumPy arrays read from the library once (indices are
    int32):

    points: (n, 2) float64, the sites as the library took them (32-bit
        floats).
    box: (xmin, ymin, xmax, ymax) as the library took it.
    vertices: (V, 2) float64, computed in double precision: the Voronoi
        vertices inside the box, then the points where edges leave it, then
        the box's corners. Four or more sites on one circle meet at one
        vertex; no edge has zero length.
    edges: (E, 2) vertex indices of every edge of the graph: the ridges
        between two cells, then the pieces of the box's sides.
    edge_points: (E, 2) the two sites whose cells each edge separates (the
        smaller index first); for a piece of the box, the site whose cell
        it bounds and -1.
    ridge_points, ridge_vertices: (R, 2), the rows of edge_points and edges
        with two sites, as scipy.spatial.Voronoi names them (every ridge
        vertex is finite here: the ridges are clipped to the box).
    region_offsets, region_vertices: site i's cell is the counter-clockwise
        ring region_vertices[region_offsets[i]:region_offsets[i + 1]] of
        vertex indices, the first not repeated at the end; region_offsets
        has n + 1 entries.
    regions: the same rings as a list of n lists (empty for an empty cell),
        made on first use.
    point_region: (n,) arange(n): region i is site i's, so that code written
        for scipy's regions[point_region[i]] works; an empty cell (a later
        copy, a left-out site, a cell outside the box) has an empty region.
    triangles: (T, 3) site indices, counter-clockwise (scipy's simplices).
        Where four or more sites share a circle any of their triangulations
        is Delaunay; the one given depends only on the input, the same on
        every platform.
    hull: (H,) site indices of the convex hull, counter-clockwise from the
        lowest site (smallest y, then x), without sites on its sides.
    areas: (n,) float64 cell areas (0 for an empty cell); they sum to the
        box's area.
    centroids: (n, 2) float64 cell centroids (NaN for an empty cell).

    find(queries) gives the nearest site of query points. It reads the
    library's diagram (a few hundred bytes per site), which the Diagram keeps
    until close(), the end of a with block, or its collection; calls from
    many threads at once are safe. A Diagram pickles and copies: the copy
    triangulates the same sites again and gets the same arrays.

    Raises ValueError for a bad box, mismatched or misshapen sites and
    (unless allow_nonfinite) NaN or infinite coordinates; TypeError for
    values that are not numbers; MemoryError when the library runs out of
    memory.
    """

    points: "np.ndarray"
    box: Tuple[float, float, float, float]
    vertices: "np.ndarray"
    edges: "np.ndarray"
    edge_points: "np.ndarray"
    ridge_points: "np.ndarray"
    ridge_vertices: "np.ndarray"
    region_offsets: "np.ndarray"
    region_vertices: "np.ndarray"
    point_region: "np.ndarray"
    triangles: "np.ndarray"
    hull: "np.ndarray"
    areas: "np.ndarray"
    centroids: "np.ndarray"

    @overload
    def __init__(self, points: Any, box: Sequence[Any], *, allow_nonfinite: bool = False) -> None: ...
    @overload
    def __init__(self, xs: Iterable[Any], ys: Iterable[Any], box: Sequence[Any], *,
                 allow_nonfinite: bool = False) -> None: ...
    def __init__(self, *args: Any, **kwargs: Any) -> None:
        _need_numpy("Diagram")
        sites, a = bind("Diagram", args, kwargs, True, _OPTIONS, trailing=())
        if not a["allow_nonfinite"]:
            sites.require_finite()
        self.box = _convert.box(a["box"])
        functions = _diagram_functions()
        self._functions = functions
        self._regions: Optional[List[List[int]]] = None
        self.points = numpy.column_stack((_float32_column(sites.x),
                                          _float32_column(sites.y))).astype(numpy.float64)
        pointer = _create(functions, sites, self.box)
        # Kept for find(): building it again would cost as much as this.
        self._handle = Handle(pointer, functions.free)
        self._finalizer = weakref.finalize(self, self._handle.close)
        try:
            self._read_all(functions, pointer, sites.count)
        except BaseException:
            self._finalizer()
            raise

    def _read_all(self, f: Any, handle: Any, n: int) -> None:
        x, y = _read("diagram_vertices", f.vertices, handle, [("float64", 1)] * 2)
        self.vertices = numpy.column_stack((x, y))
        v1, v2, s1, s2 = _read("diagram_edges", f.edges, handle, [("int32", 1)] * 4)
        self.edges = numpy.column_stack((v1, v2))
        self.edge_points = numpy.column_stack((s1, s2))
        ridges = s2 >= 0
        self.ridge_points = self.edge_points[ridges]
        self.ridge_vertices = self.edges[ridges]
        offsets = numpy.zeros(n + 1, dtype=numpy.int32)

        def cells(h: Any, vertices: Any, capacity: int) -> int:
            return int(f.cells(h, _pointer(offsets), vertices, capacity))

        (self.region_vertices,) = _read("diagram_cells", cells, handle, [("int32", 1)])
        self.region_offsets = offsets
        self.point_region = numpy.arange(n, dtype=numpy.int32)
        (corners,) = _read("diagram_triangles", f.triangles, handle, [("int32", 3)])
        self.triangles = corners.reshape(-1, 3)
        (self.hull,) = _read("diagram_hull", f.hull, handle, [("int32", 1)])
        cx, cy, area = (numpy.empty(max(1, n), dtype=numpy.float64) for _ in range(3))
        _check(f.centroids(handle, _pointer(cx), _pointer(cy), _pointer(area)), "diagram_centroids")
        self.centroids = numpy.column_stack((cx[:n], cy[:n]))
        self.areas = area[:n]

    @property
    def regions(self) -> List[List[int]]:
        """Each site's cell as a list of vertex indices, counter-clockwise."""
        if self._regions is None:
            flat = self.region_vertices.tolist()
            offsets = self.region_offsets.tolist()
            self._regions = [flat[a:b] for a, b in zip(offsets, offsets[1:])]
        return self._regions

    def find(self, *args: Any) -> "np.ndarray":
        """find(queries) or find(x, y)

        The index of the nearest site to each query point: queries of shape
        (..., 2) (a sequence of (x, y) pairs included), or x and y, which
        broadcast together; the result has the queries' shape (without the
        last axis), int32. Distances are compared exactly in double
        precision to the sites' 32-bit floats; between sites at the same
        distance it is any one of them. A query with a NaN coordinate, or a
        diagram without a finite site, gives -1. Raises ValueError after
        close().
        """
        if len(args) == 1:
            queries = _query_column(args[0], "queries")
            if queries.ndim == 0 or queries.shape[-1] != 2:
                raise ValueError("queries must have shape (..., 2), got %s" % (queries.shape,))
            x, y = queries[..., 0], queries[..., 1]
        elif len(args) == 2:
            x, y = numpy.broadcast_arrays(_query_column(args[0], "x"), _query_column(args[1], "y"))
        else:
            raise TypeError("find() takes queries or x, y: %d arguments given" % len(args))
        shape = x.shape
        x = numpy.ascontiguousarray(x, dtype=numpy.float64).reshape(-1)
        y = numpy.ascontiguousarray(y, dtype=numpy.float64).reshape(-1)
        nearest = numpy.empty(max(1, x.size), dtype=numpy.int32)
        pointer = self._handle.acquire()
        if pointer is None:
            raise ValueError("find() on a closed Diagram")
        try:
            for start in range(0, x.size, _QUERY_CHUNK):
                stop = min(x.size, start + _QUERY_CHUNK)
                _check(self._functions.find(pointer, stop - start, _pointer(x[start:]),
                                            _pointer(y[start:]), _pointer(nearest[start:])),
                       "diagram_find")
        finally:
            self._handle.release()
        result = nearest[:x.size].reshape(shape)
        return result[()] if result.ndim == 0 else result

    def close(self) -> None:
        """Frees the library's diagram that find() reads (at once, or after
        the finds running in other threads); find() then raises
        ValueError. The arrays stay. Calling it again does nothing."""
        self._finalizer()

    def __reduce__(self) -> Tuple[Any, Tuple[Any, ...]]:
        # The library's diagram cannot be copied out; the same sites give
        # the same diagram again, bit for bit.
        return _rebuild, (self.points, self.box)

    def __enter__(self) -> "Diagram":
        return self

    def __exit__(self, *exc: Any) -> None:
        self.close()

    def __repr__(self) -> str:
        return "<voronoi.Diagram of %d sites: %d vertices, %d ridges, %d triangles>" % (
            len(self.points), len(self.vertices), len(self.ridge_points), len(self.triangles))


def _rebuild(points: Any, box: Tuple[float, float, float, float]) -> Diagram:
    return Diagram(points, box, allow_nonfinite=True)


def _iterations(value: Any) -> int:
    if isinstance(value, bool) or not isinstance(value, numbers.Integral):
        raise TypeError("iterations must be an integer, not %s %r" % (type(value).__name__, value))
    count = int(value)
    if not 0 <= count <= _INT32_MAX:
        raise ValueError("iterations must be between 0 and %d, got %d" % (_INT32_MAX, count))
    return count


@overload
def relax(points: Any, box: Sequence[Any], iterations: int, *,
          allow_nonfinite: bool = False) -> "np.ndarray": ...
@overload
def relax(xs: Iterable[Any], ys: Iterable[Any], box: Sequence[Any], iterations: int, *,
          allow_nonfinite: bool = False) -> "np.ndarray": ...
def relax(*args: Any, **kwargs: Any) -> "np.ndarray":
    """relax(points, box, iterations, *, allow_nonfinite=False)
    relax(xs, ys, box, iterations, *, allow_nonfinite=False)

    Lloyd relaxation: iterations times, every site with a non-empty cell
    (see Diagram) moves to its cell's centroid, rounded to a 32-bit float;
    the other sites (later copies of a repeated site, sites whose cell
    misses the box, NaN sites with allow_nonfinite=True) stay where they
    are. The sites and box as Diagram takes them.

    Returns the sites after the last step as an (n, 2) float64 array of
    32-bit float values (what Diagram.points would hold), in either form of
    the call. Requires NumPy. Raises like Diagram, and TypeError or
    ValueError for an iterations count that is not an integer from 0 to
    2**31 - 1.
    """
    _need_numpy("relax")
    sites, a = bind("relax", args, kwargs, True, _OPTIONS, trailing=(("iterations", REQUIRED),))
    if not a["allow_nonfinite"]:
        sites.require_finite()
    xmin, ymin, xmax, ymax = _convert.box(a["box"])
    iterations = _iterations(a["iterations"])
    functions = _diagram_functions()
    n = sites.count
    out_x, out_y = (numpy.empty(max(1, n), dtype=numpy.float32) for _ in range(2))
    _check(functions.relax(n, xmin, xmax, ymin, ymax, sites.x.pointer, sites.y.pointer,
                           iterations, _pointer(out_x), _pointer(out_y)), "relax")
    return numpy.column_stack((out_x[:n], out_y[:n])).astype(numpy.float64)

