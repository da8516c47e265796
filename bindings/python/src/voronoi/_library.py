"""Finding and loading the project's shared libraries."""

import ctypes
import ctypes.util
import os
import struct
import sys
from typing import Callable, List, Optional, Union

ENV_VARIABLE = "VORONOI_LIBRARY"

PathLike = Union[str, "os.PathLike[str]"]


class LibraryNotFoundError(OSError):
    """A shared library of the project could not be found or loaded."""


def file_names(stem: str = "voronoi") -> List[str]:
    """The file names of library stem on this system, the versioned first;
    the first is the name the wheel ships it under."""
    if sys.platform == "win32":
        return ["%s.dll" % stem]
    if sys.platform == "darwin":
        return ["lib%s.1.dylib" % stem, "lib%s.dylib" % stem]
    return ["lib%s.so.1" % stem, "lib%s.so" % stem]


def _loader() -> Callable[[str], ctypes.CDLL]:
    # The 32-bit Windows build uses the callee-pops (stdcall) convention.
    if sys.platform == "win32" and struct.calcsize("P") == 4:
        return ctypes.WinDLL  # type: ignore[attr-defined]
    return ctypes.CDLL


def open_library(stem: str, env_variable: str, path: Optional[PathLike] = None,
                 declare: Callable[[ctypes.CDLL], object] = lambda library: library) -> object:
    """Loads library stem and returns declare(library).

    Tries, in order: path, the file named by $env_variable, the library
    inside this package (where the wheel puts it), then the loader's search
    path. declare may raise AttributeError for a library that lacks a
    function; the next candidate is tried then.
    """
    load_library = _loader()
    explicit = path or os.environ.get(env_variable)
    if explicit:
        try:
            return declare(load_library(os.fspath(explicit)))
        except (OSError, AttributeError) as error:
            source = "given path" if path else "$" + env_variable
            raise LibraryNotFoundError(
                "cannot load the %s library from %s %r: %s" % (stem, source, str(explicit), error)
            ) from error

    tried = []
    here = os.path.dirname(os.path.abspath(__file__))
    names = file_names(stem)
    candidates = [os.path.join(here, name) for name in names]
    candidates = [c for c in candidates if os.path.exists(c)]
    candidates += names
    found = ctypes.util.find_library(stem)
    if found:
        candidates.append(found)
    for candidate in candidates:
        try:
            return declare(load_library(candidate))
        except (OSError, AttributeError) as error:
            tried.append("%s (%s)" % (candidate, error))
    raise LibraryNotFoundError(
        "cannot find the %s shared library. Install the package with pip (which puts the "
        "library inside it), set %s to its path (for example build/default/src/%s), or "
        "install it where the system loader finds it. Tried: %s"
        % (stem, env_variable, names[-1], "; ".join(tried))
    )


def _declare_voronoi(library: ctypes.CDLL) -> Callable[..., int]:
    function = library.voronoi
    c_float_p = ctypes.POINTER(ctypes.c_float)
    function.argtypes = [ctypes.c_int32] + [ctypes.c_float] * 5 + [c_float_p] * 6
    function.restype = ctypes.c_int32
    return function


def load(path: Optional[PathLike] = None) -> Callable[..., int]:
    """Returns the voronoi library's voronoi function (see open_library for
    where it is looked for)."""
    return open_library("voronoi", ENV_VARIABLE, path, _declare_voronoi)  # type: ignore[return-value]
