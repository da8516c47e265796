"""The four output columns that the library writes, and the results made
from them: a NumPy array without a copy, or a list of tuples."""

import array
import ctypes
from typing import Any, List, Tuple

from ._bounds import max_segments
from ._convert import FLOAT_P, numpy

Segment = Tuple[float, float, float, float]


def capacity(site_count: int) -> int:
    """The library takes no capacity: room for its bound."""
    return max_segments(site_count)


class ArrayColumns:
    """The four columns as one NumPy buffer of 4 * room floats; column c
    starts at c * room."""

    def __init__(self, room: int) -> None:
        self.room = room
        self.flat = numpy.empty(4 * max(room, 1), dtype=numpy.float32)
        base = self.flat.ctypes.data
        self.pointers = [ctypes.cast(base + 4 * c * room, FLOAT_P) for c in range(4)]

    def result(self, count: int) -> Any:
        """The (count, 4) float32 array over the library's own output: the
        columns are moved together and the buffer shrunk in place, so no
        segment is copied into a new array."""
        flat, room = self.flat, self.room
        for c in range(1, 4):
            flat[c * count:(c + 1) * count] = flat[c * room:c * room + count]
        # Nothing else refers to this buffer: the pointers are plain numbers.
        flat.resize(4 * count, refcheck=False)
        return flat.reshape(4, count).T


class ListColumns:
    """The four columns as array('f') buffers, for the list form."""

    def __init__(self, room: int) -> None:
        self.columns = [array.array("f", bytes(4 * max(room, 1))) for _ in range(4)]
        self.pointers = [ctypes.cast(c.buffer_info()[0], FLOAT_P) for c in self.columns]

    def result(self, count: int) -> List[Segment]:
        x1, y1, x2, y2 = (c[:count].tolist() for c in self.columns)
        return list(zip(x1, y1, x2, y2))
