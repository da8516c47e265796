"""Which form the sites came in: one (n, 2) array or sequence of (x, y)
pairs, as scipy.spatial and d3-delaunay take them, or two coordinate
sequences xs and ys. Every public function takes both; this module binds
their arguments to the form the first one shows."""

import inspect
import numbers
from typing import Any, Dict, Sequence, Tuple

from . import _convert

_HINT = "sites go as points (an (n, 2) array or a sequence of (x, y) pairs) or as xs, ys"

_KEYWORD = inspect.Parameter.KEYWORD_ONLY
_POSITIONAL = inspect.Parameter.POSITIONAL_OR_KEYWORD


class Sites:
    """The sites as two C float arrays, and their names in messages."""

    def __init__(self, x: "_convert.FloatArray", y: "_convert.FloatArray", names: Tuple[str, str]) -> None:
        self.x = x
        self.y = y
        self.names = names

    @property
    def count(self) -> int:
        return self.x.count

    def require_finite(self) -> None:
        _convert.require_finite(self.x, self.names[0])
        _convert.require_finite(self.y, self.names[1])


# The positional arguments after the sites and the box, with their defaults
# (REQUIRED for none): most functions take min_distance there.
REQUIRED = inspect.Parameter.empty
MIN_DISTANCE = (("min_distance", 0.0),)


def _signature(sites: Sequence[str], with_box: bool, trailing: Sequence[Tuple[str, Any]],
               keywords: Dict[str, Any]) -> inspect.Signature:
    names = list(sites) + (["box"] if with_box else [])
    parameters = [inspect.Parameter(n, _POSITIONAL) for n in names]
    parameters += [inspect.Parameter(n, _POSITIONAL, default=d) for n, d in trailing]
    parameters += [inspect.Parameter(k, _KEYWORD, default=v) for k, v in keywords.items()]
    return inspect.Signature(parameters)


def _as_array(values: Any) -> Any:
    """pandas DataFrames and other objects that NumPy reads as arrays, as
    NumPy arrays; anything else as it is."""
    np = _convert.numpy
    if np is not None and not isinstance(values, np.ndarray) and hasattr(values, "__array__"):
        return np.asarray(values)
    return values


def _form(values: Any) -> Tuple[str, Any]:
    """("points", values), ("columns", values) or ("empty", values), with
    one-pass iterables made lists and array-likes made arrays."""
    values = _as_array(values)
    np = _convert.numpy
    if np is not None and isinstance(values, np.ndarray):
        if values.ndim != 1:
            return "points", values
        return ("columns" if values.shape[0] else "empty"), values
    if isinstance(values, (str, bytes, bytearray)):
        return "columns", values  # refused as xs, with its message
    try:
        with memoryview(values) as view:
            if view.ndim == 1:
                return ("columns" if len(view) else "empty"), values
    except TypeError:
        pass
    if not isinstance(values, Sequence):
        try:
            values = list(values)
        except TypeError:
            return "columns", values  # refused as xs, with its message
    if len(values) == 0:
        return "empty", values
    first = values[0]
    if isinstance(first, numbers.Real) or isinstance(first, (str, bytes, bytearray)):
        return "columns", values
    return "points", values


def _points_form(first_form: str, args: Tuple[Any, ...], kwargs: Dict[str, Any], with_box: bool) -> bool:
    """Whether a call gives its sites as points. The shape of the call
    decides where it can (the points form has no second sequence before
    its box, nor after it: its next argument, if any, is a number such as
    min_distance), else the first argument's form."""
    if "points" in kwargs:
        return True
    if "xs" in kwargs or "ys" in kwargs:
        return False
    after_sites = "box" if with_box else "min_distance"
    position = 2 if with_box else 1  # the argument after ys in the xs, ys form
    if len(args) > position and not isinstance(args[position], numbers.Real):
        return False
    if len(args) >= 2 and after_sites in kwargs:
        return False
    return first_form != "columns"


def bind(function: str, args: Tuple[Any, ...], kwargs: Dict[str, Any], with_box: bool,
         keywords: Dict[str, Any], points_only: bool = False,
         trailing: Sequence[Tuple[str, Any]] = MIN_DISTANCE) -> Tuple[Sites, Dict[str, Any]]:
    """The sites and the other arguments (by name, defaults filled in) of a
    call function(*args, **kwargs); trailing names the positional arguments
    after the sites and the box (a number each, if any). Raises TypeError
    for arguments that fit neither form, naming both."""
    points = True
    if not points_only:
        first_form = "empty"
        if args:
            first_form, first = _form(args[0])
            args = (first,) + tuple(args[1:])
        points = _points_form(first_form, args, kwargs, with_box)
    signature = _signature(["points"] if points else ["xs", "ys"], with_box, trailing, keywords)
    try:
        bound = signature.bind(*args, **kwargs)
    except TypeError as error:
        raise TypeError("%s(): %s; %s" % (function, error, _HINT)) from None
    bound.apply_defaults()
    values = dict(bound.arguments)
    if points:
        x, y = _convert.points(_as_array(values.pop("points")))
        return Sites(x, y, ("points x", "points y")), values
    xs, ys = _convert.sites(_as_array(values.pop("xs")), _as_array(values.pop("ys")))
    return Sites(xs, ys, ("xs", "ys")), values
