"""Checking the caller's values and turning them into C float arrays."""

import array
import ctypes
import numbers

try:
    import numpy
except ImportError:  # NumPy is optional
    numpy = None

# The largest site count whose segment bound 4n - 5 fits the library's
# 32-bit result.
MAX_SITES = (2**31 - 1 + 5) // 4

_FLOAT_P = ctypes.POINTER(ctypes.c_float)


class FloatArray:
    """A C float array and what keeps its memory alive (values)."""

    def __init__(self, count, pointer, values):
        self.count = count
        self.pointer = pointer
        self.values = values


def _type_name(value):
    return type(value).__name__


def _check_count(count, name):
    if count > MAX_SITES:
        raise ValueError("%s has %d values; the library takes at most %d sites" % (name, count, MAX_SITES))


def _from_numpy(values, name):
    if values.ndim != 1:
        raise ValueError("%s must be one-dimensional, got shape %s" % (name, values.shape))
    if values.dtype.kind not in "iuf":
        raise TypeError("%s must hold numbers, got a NumPy array of %s" % (name, values.dtype))
    array = numpy.ascontiguousarray(values, dtype=numpy.float32)
    _check_count(array.shape[0], name)
    return FloatArray(array.shape[0], array.ctypes.data_as(_FLOAT_P), array)


def _from_float_buffer(values, name):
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


def number(value, name):
    """value as a Python float; TypeError unless it is a real number."""
    if isinstance(value, (str, bytes, bytearray)) or not isinstance(value, numbers.Real):
        raise TypeError("%s must be a number, not %s %r" % (name, _type_name(value), value))
    return float(value)


def floats(values, name):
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
        converted = array.array("f", items)
    except (TypeError, ValueError, OverflowError):
        # Find the offending item and name it.
        for i, item in enumerate(items):
            number(item, "%s[%d]" % (name, i))
        raise
    return float_buffer(converted)


def float_buffer(values):
    """An array('f') as a C float array that keeps it alive."""
    count = len(values)
    if count == 0:
        values = array.array("f", [0.0])
    pointer = ctypes.cast(values.buffer_info()[0], _FLOAT_P)
    return FloatArray(count, pointer, values)


def points(values):
    """A sequence of (x, y) pairs, or an (n, 2) NumPy array, as two C float
    arrays."""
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
    return floats(xs, "points"), floats(ys, "points")


def box(value):
    """(xmin, ymin, xmax, ymax) as four Python floats."""
    if isinstance(value, (str, bytes, bytearray)):
        raise TypeError("box must be four numbers (xmin, ymin, xmax, ymax), not %s" % _type_name(value))
    try:
        items = list(value)
    except TypeError:
        raise TypeError(
            "box must be four numbers (xmin, ymin, xmax, ymax), not %s" % _type_name(value)
        ) from None
    if len(items) != 4:
        raise ValueError("box must be four numbers (xmin, ymin, xmax, ymax), got %d" % len(items))
    names = ("xmin", "ymin", "xmax", "ymax")
    return tuple(number(item, "box " + n) for item, n in zip(items, names))
