"""Finding and loading the voronoi_graph shared library (edges with their
sites, cells, neighbours)."""

import ctypes
import ctypes.util
import os
import sys

from ._library import ENV_VARIABLE, LibraryNotFoundError, _loader

GRAPH_ENV_VARIABLE = "VORONOI_GRAPH_LIBRARY"


def _file_names():
    if sys.platform == "win32":
        return ["voronoi_graph.dll"]
    if sys.platform == "darwin":
        return ["libvoronoi_graph.1.dylib", "libvoronoi_graph.dylib"]
    return ["libvoronoi_graph.so.1", "libvoronoi_graph.so"]


class GraphFunctions:
    """The library's three functions, declared."""

    def __init__(self, library):
        c_float_p = ctypes.POINTER(ctypes.c_float)
        c_int32_p = ctypes.POINTER(ctypes.c_int32)
        c_double_p = ctypes.POINTER(ctypes.c_double)
        self.library = library
        self.edges = library.voronoi_edges
        self.edges.argtypes = ([ctypes.c_int32] + [ctypes.c_float] * 5 + [c_float_p] * 6
                               + [c_int32_p] * 2)
        self.edges.restype = ctypes.c_int32
        self.cells = library.voronoi_cells
        self.cells.argtypes = ([ctypes.c_int32] + [ctypes.c_float] * 5 + [c_float_p] * 2
                               + [c_int32_p, c_double_p, c_double_p, ctypes.c_int32])
        self.cells.restype = ctypes.c_int32
        self.neighbours = library.voronoi_neighbours
        self.neighbours.argtypes = [ctypes.c_int32, ctypes.c_float, c_float_p, c_float_p,
                                    c_int32_p, c_int32_p, ctypes.c_int32]
        self.neighbours.restype = ctypes.c_int32


def load(path=None):
    """Returns the graph library's functions.

    Tries, in order: path, the file named by $VORONOI_GRAPH_LIBRARY, the
    graph library next to the file named by $VORONOI_LIBRARY, the library
    next to this package, then the loader's search path.
    """
    load_library = _loader()
    explicit = path or os.environ.get(GRAPH_ENV_VARIABLE)
    if explicit:
        try:
            return GraphFunctions(load_library(os.fspath(explicit)))
        except (OSError, AttributeError) as error:
            source = "given path" if path else "$" + GRAPH_ENV_VARIABLE
            raise LibraryNotFoundError(
                "cannot load the voronoi_graph library from %s %r: %s"
                % (source, str(explicit), error)
            ) from error

    folders = []
    plain = os.environ.get(ENV_VARIABLE)
    if plain:
        folders.append(os.path.dirname(os.path.abspath(plain)))
    here = os.path.dirname(os.path.abspath(__file__))
    folders.append(here)
    candidates = [os.path.join(f, name) for f in folders for name in _file_names()]
    candidates = [c for c in candidates if os.path.exists(c)]
    candidates += _file_names()
    found = ctypes.util.find_library("voronoi_graph")
    if found:
        candidates.append(found)
    tried = []
    for candidate in candidates:
        try:
            return GraphFunctions(load_library(candidate))
        except (OSError, AttributeError) as error:
            tried.append("%s (%s)" % (candidate, error))
    raise LibraryNotFoundError(
        "cannot find the voronoi_graph shared library. Set %s to its path "
        "(for example build/default/src/libvoronoi_graph.so), or %s to the "
        "voronoi library beside it, copy it next to the voronoi package in %s, "
        "or install it where the system loader finds it. Tried: %s"
        % (GRAPH_ENV_VARIABLE, ENV_VARIABLE, here, "; ".join(tried))
    )
