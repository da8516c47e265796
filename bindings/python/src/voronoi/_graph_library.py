"""Finding and loading the voronoi_graph shared library (edges with their
sites, cells, neighbours, the diagram handle)."""

import ctypes
import os
from typing import Any, List, Optional

from ._library import ENV_VARIABLE, PathLike, file_names, open_library

GRAPH_ENV_VARIABLE = "VORONOI_GRAPH_LIBRARY"


class DiagramFunctions:
    """The diagram handle's functions, declared."""

    def __init__(self, library: ctypes.CDLL) -> None:
        c_float_p = ctypes.POINTER(ctypes.c_float)
        c_int32_p = ctypes.POINTER(ctypes.c_int32)
        c_double_p = ctypes.POINTER(ctypes.c_double)
        handle = ctypes.c_void_p
        int32 = ctypes.c_int32

        def declare(name: str, argtypes: List[Any], restype: Any = int32) -> Any:
            function = getattr(library, name)
            function.argtypes = argtypes
            function.restype = restype
            return function

        self.create = declare("voronoi_diagram_create",
                              [int32] + [ctypes.c_float] * 4 + [c_float_p] * 2
                              + [ctypes.POINTER(handle)])
        self.free = declare("voronoi_diagram_free", [handle], None)
        self.vertices = declare("voronoi_diagram_vertices", [handle] + [c_double_p] * 2 + [int32])
        self.edges = declare("voronoi_diagram_edges", [handle] + [c_int32_p] * 4 + [int32])
        self.cells = declare("voronoi_diagram_cells", [handle] + [c_int32_p] * 2 + [int32])
        self.triangles = declare("voronoi_diagram_triangles", [handle, c_int32_p, int32])
        self.hull = declare("voronoi_diagram_hull", [handle, c_int32_p, int32])
        self.find = declare("voronoi_diagram_find",
                            [handle, int32] + [c_double_p] * 2 + [c_int32_p])
        self.centroids = declare("voronoi_diagram_centroids", [handle] + [c_double_p] * 3)
        self.relax = declare("voronoi_relax",
                             [int32] + [ctypes.c_float] * 4 + [c_float_p] * 2 + [int32]
                             + [c_float_p] * 2)


class GraphFunctions:
    """The library's functions, declared. diagram is None for a library
    built before the diagram handle: edges, cells and neighbours still
    work with it."""

    def __init__(self, library: ctypes.CDLL) -> None:
        c_float_p = ctypes.POINTER(ctypes.c_float)
        c_int32_p = ctypes.POINTER(ctypes.c_int32)
        c_double_p = ctypes.POINTER(ctypes.c_double)
        self.library = library
        self.edges: Any = library.voronoi_edges
        self.edges.argtypes = ([ctypes.c_int32] + [ctypes.c_float] * 5 + [c_float_p] * 6
                               + [c_int32_p] * 2)
        self.edges.restype = ctypes.c_int32
        self.cells: Any = library.voronoi_cells
        self.cells.argtypes = ([ctypes.c_int32] + [ctypes.c_float] * 5 + [c_float_p] * 2
                               + [c_int32_p, c_double_p, c_double_p, ctypes.c_int32])
        self.cells.restype = ctypes.c_int32
        self.neighbours: Any = library.voronoi_neighbours
        self.neighbours.argtypes = [ctypes.c_int32, ctypes.c_float, c_float_p, c_float_p,
                                    c_int32_p, c_int32_p, ctypes.c_int32]
        self.neighbours.restype = ctypes.c_int32
        self.diagram: Optional[DiagramFunctions]
        try:
            self.diagram = DiagramFunctions(library)
        except AttributeError:
            self.diagram = None


def _beside_plain_library() -> Optional[str]:
    """The graph library in the folder of the file $VORONOI_LIBRARY names:
    a build tree has both there."""
    plain = os.environ.get(ENV_VARIABLE)
    if not plain:
        return None
    folder = os.path.dirname(os.path.abspath(plain))
    for name in file_names("voronoi_graph"):
        if os.path.exists(os.path.join(folder, name)):
            return os.path.join(folder, name)
    return None


def load(path: Optional[PathLike] = None) -> GraphFunctions:
    """Returns the graph library's functions. Looked for in: path,
    $VORONOI_GRAPH_LIBRARY, beside the file $VORONOI_LIBRARY names, inside
    this package, then on the loader's search path."""
    if path is None and not os.environ.get(GRAPH_ENV_VARIABLE):
        path = _beside_plain_library()
    return open_library("voronoi_graph", GRAPH_ENV_VARIABLE, path,  # type: ignore[return-value]
                        GraphFunctions)
