"""Checking the caller's values and turning them into C float arrays.

Every function here raises TypeError or ValueError with a message that names
the argument (and the item) at fault.
"""

import array
import ctypes
import math
import numbers
from typing import Any, Iterable, Optional, Sequence, Tuple

from ._bounds import MAX_SITES

numpy: Any
try:
    import numpy
except ImportError:  # NumPy is optional
    numpy = None

FLOAT_P = ctypes.POINTER(ctypes.c_float)

Box = Tuple[float, float, float, float]

_BOX_FORM = "box must be four numbers (xmin, ymin, xmax, ymax)"

_NONFINITE_HINT = (
    "; pass allow_nonfinite=True to hand NaN and infinite coordinates to the library as "
    "they are (it does not crash on them; the edges near them are whatever the arithmetic gives)"
)


class FloatArray:
    """A C float array: count values at pointer, kept alive by values (a
    NumPy array or an array('f'))."""

    def __init__(self, count: int, pointer: Any, values: Any) -> None:
        self.count = count
        self.pointer = pointer
        self.values = values


def _type_name(value: object) -> str:
    return type(value).__name__


def _check_count(count: int, name: str) -> None:
    if count > MAX_SITES:
        raise ValueError("%s has %d values; the library takes at most %d sites" % (name, count, MAX_SITES))


def _from_numpy(values: Any, name: str) -> FloatArray:
    if values.ndim != 1:
        raise ValueError("%s must be one-dimensional, got shape %s" % (name, values.shape))
    if values.dtype.kind not in "iuf":
        raise TypeError("%s must hold numbers, got a NumPy array of %s" % (name, values.dtype))
    _check_count(values.shape[0], name)
    # Values beyond the float range become infinities, which the finiteness
    # check reports by position.
    with numpy.errstate(over="ignore"):
        converted = numpy.ascontiguousarray(values, dtype=numpy.float32)
    if converted.shape[0] == 0:
        converted = numpy.zeros(1, dtype=numpy.float32)
    return FloatArray(values.shape[0], converted.ctypes.data_as(FLOAT_P), converted)


def _from_float_buffer(values: Any, name: str) -> Optional[FloatArray]:
    """array('f') and other one-dimensional buffers of C floats, or None."""
    try:
        view = memoryview(values)
    except TypeError:
        return None
    with view:
        if view.format != "f" or view.ndim != 1 or not view.c_contiguous:
            return None
        _check_count(len(view), name)
        return float_buffer(array.array("f", view.tobytes()))


def number(value: object, name: str) -> float:
    """value as a Python float; TypeError unless it is a real number."""
    if isinstance(value, (str, bytes, bytearray)) or not isinstance(value, numbers.Real):
        raise TypeError("%s must be a number, not %s %r" % (name, _type_name(value), value))
    return float(value)


def floats(values: Iterable[Any], name: str) -> FloatArray:
    """values (a sequence of numbers) as a C float array."""
    if numpy is not None and isinstance(values, numpy.ndarray):
        return _from_numpy(values, name)
    if isinstance(values, (str, bytes, bytearray)):
        raise TypeError("%s must be a sequence of numbers, not %s" % (name, _type_name(values)))
    converted = _from_float_buffer(values, name)
    if converted is not None:
        return converted
    try:
        items = list(values)
    except TypeError:
        raise TypeError("%s must be a sequence of numbers, not %s" % (name, _type_name(values))) from None
    _check_count(len(items), name)
    try:
        as_floats = array.array("f", items)
    except (TypeError, ValueError, OverflowError):
        # Find the offending item and name it.
        for i, item in enumerate(items):
            number(item, "%s[%d]" % (name, i))
        raise
    return float_buffer(as_floats)


def float_buffer(values: "array.array[float]") -> FloatArray:
    """An array('f') as a C float array that keeps it alive."""
    count = len(values)
    if count == 0:
        values = array.array("f", [0.0])
    pointer = ctypes.cast(values.buffer_info()[0], FLOAT_P)
    return FloatArray(count, pointer, values)


def first_nonfinite(values: FloatArray) -> Optional[int]:
    """The index of the first NaN or infinity in values, or None."""
    if numpy is not None and isinstance(values.values, numpy.ndarray):
        bad = numpy.flatnonzero(~numpy.isfinite(values.values[: values.count]))
        return int(bad[0]) if bad.size else None
    if all(map(math.isfinite, values.values[: values.count])):
        return None
    return next(i for i in range(values.count) if not math.isfinite(values.values[i]))


def require_finite(values: FloatArray, name: str) -> None:
    """ValueError naming the first coordinate that is NaN or infinite as a
    32-bit float."""
    index = first_nonfinite(values)
    if index is not None:
        raise ValueError(
            "%s[%d] is %r as a 32-bit float, not a finite coordinate%s"
            % (name, index, float(values.values[index]), _NONFINITE_HINT)
        )


def sites(xs: Iterable[Any], ys: Iterable[Any]) -> Tuple[FloatArray, FloatArray]:
    """Two coordinate sequences of equal length as C float arrays."""
    site_x = floats(xs, "xs")
    site_y = floats(ys, "ys")
    if site_x.count != site_y.count:
        raise ValueError(
            "xs and ys must have the same length: xs has %d values, ys has %d"
            % (site_x.count, site_y.count)
        )
    return site_x, site_y


def points(values: Any) -> Tuple[FloatArray, FloatArray]:
    """A sequence of (x, y) pairs, or an (n, 2) NumPy array, as two C float
    arrays (named "points x" and "points y" in messages)."""
    if numpy is not None and isinstance(values, numpy.ndarray):
        if values.ndim != 2 or values.shape[1] != 2:
            raise ValueError("points must have shape (n, 2), got %s" % (values.shape,))
        return _from_numpy(values[:, 0], "points x"), _from_numpy(values[:, 1], "points y")
    if isinstance(values, (str, bytes, bytearray)):
        raise TypeError("points must be a sequence of (x, y) pairs, not %s" % _type_name(values))
    try:
        items = list(values)
    except TypeError:
        raise TypeError("points must be a sequence of (x, y) pairs, not %s" % _type_name(values)) from None
    xs, ys = [], []
    for i, point in enumerate(items):
        if isinstance(point, (str, bytes, bytearray)):
            raise TypeError("points[%d] must be an (x, y) pair, not %s" % (i, _type_name(point)))
        try:
            pair = tuple(point)
        except TypeError:
            raise TypeError("points[%d] must be an (x, y) pair, not %s" % (i, _type_name(point))) from None
        if len(pair) != 2:
            raise ValueError("points[%d] must be an (x, y) pair, got %d values" % (i, len(pair)))
        xs.append(number(pair[0], "points[%d] x" % i))
        ys.append(number(pair[1], "points[%d] y" % i))
    return floats(xs, "points x"), floats(ys, "points y")


def box(value: Sequence[Any]) -> Box:
    """(xmin, ymin, xmax, ymax) as four finite Python floats with
    xmin < xmax and ymin < ymax.

    The order differs from the C function's and voronoi-cli's (x range, then
    y range), so a box in their order is refused instead of giving an empty
    diagram.
    """
    if isinstance(value, (str, bytes, bytearray)):
        raise TypeError("%s, not %s" % (_BOX_FORM, _type_name(value)))
    try:
        items = list(value)
    except TypeError:
        raise TypeError("%s, not %s" % (_BOX_FORM, _type_name(value))) from None
    if len(items) != 4:
        raise ValueError("%s, got %d" % (_BOX_FORM, len(items)))
    names = ("xmin", "ymin", "xmax", "ymax")
    # As the library sees them: 32-bit floats.
    xmin, ymin, xmax, ymax = (
        ctypes.c_float(number(item, "box " + n)).value for item, n in zip(items, names)
    )
    for n, v in zip(names, (xmin, ymin, xmax, ymax)):
        if not math.isfinite(v):
            raise ValueError("box %s is %r as a 32-bit float; the box must be finite" % (n, v))
    got = "(%r, %r, %r, %r)" % (xmin, ymin, xmax, ymax)
    if not xmin < xmax:
        raise ValueError(
            "box must be (xmin, ymin, xmax, ymax) with xmin < xmax, got %s; note that the C "
            "function and voronoi-cli take the other order, x range then y range" % got
        )
    if not ymin < ymax:
        raise ValueError(
            "box must be (xmin, ymin, xmax, ymax) with ymin < ymax, got %s; note that the C "
            "function and voronoi-cli take the other order, x range then y range" % got
        )
    return xmin, ymin, xmax, ymax
