"""Finding and loading the voronoi shared library."""

import ctypes
import ctypes.util
import os
import struct
import sys

ENV_VARIABLE = "VORONOI_LIBRARY"


class LibraryNotFoundError(OSError):
    """The voronoi shared library could not be found or loaded."""


def _file_names():
    if sys.platform == "win32":
        return ["voronoi.dll"]
    if sys.platform == "darwin":
        return ["libvoronoi.1.dylib", "libvoronoi.dylib"]
    return ["libvoronoi.so.1", "libvoronoi.so"]


def _loader():
    # The 32-bit Windows build uses the callee-pops (stdcall) convention.
    if sys.platform == "win32" and struct.calcsize("P") == 4:
        return ctypes.WinDLL
    return ctypes.CDLL


def _declare(library):
    function = library.voronoi
    c_float_p = ctypes.POINTER(ctypes.c_float)
    function.argtypes = [ctypes.c_int32] + [ctypes.c_float] * 5 + [c_float_p] * 6
    function.restype = ctypes.c_int32
    return function


def load(path=None):
    """Returns the library's voronoi function.

    Tries, in order: path, the file named by $VORONOI_LIBRARY, the library
    next to this package, then the loader's search path.
    """
    load_library = _loader()
    explicit = path or os.environ.get(ENV_VARIABLE)
    if explicit:
        try:
            return _declare(load_library(os.fspath(explicit)))
        except (OSError, AttributeError) as error:
            source = "given path" if path else "$" + ENV_VARIABLE
            raise LibraryNotFoundError(
                "cannot load the voronoi library from %s %r: %s" % (source, str(explicit), error)
            ) from error

    tried = []
    here = os.path.dirname(os.path.abspath(__file__))
    candidates = [os.path.join(here, name) for name in _file_names()]
    candidates = [c for c in candidates if os.path.exists(c)]
    candidates += _file_names()
    found = ctypes.util.find_library("voronoi")
    if found:
        candidates.append(found)
    for candidate in candidates:
        try:
            return _declare(load_library(candidate))
        except (OSError, AttributeError) as error:
            tried.append("%s (%s)" % (candidate, error))
    raise LibraryNotFoundError(
        "cannot find the voronoi shared library. Set %s to its path "
        "(for example build/default/src/libvoronoi.so), copy it next to the "
        "voronoi package in %s, or install it where the system loader finds it. "
        "Tried: %s" % (ENV_VARIABLE, here, "; ".join(tried))
    )
