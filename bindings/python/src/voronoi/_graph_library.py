"""Finding and loading the voronoi_graph shared library (edges with their
sites, cells, neighbours)."""

import ctypes
import os
from typing import Any, Optional

from ._library import ENV_VARIABLE, PathLike, file_names, open_library

GRAPH_ENV_VARIABLE = "VORONOI_GRAPH_LIBRARY"


class GraphFunctions:
    """The library's three functions, declared."""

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
