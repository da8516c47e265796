"""A voronoi_diagram handle shared by threads: any number of them read it
at once, and it is freed exactly once, after its last reader, however
close() and the readers interleave."""

import threading
from typing import Any, Callable, Optional


class Handle:
    def __init__(self, pointer: Any, free: Callable[[Any], None]) -> None:
        self._pointer = pointer
        self._free = free
        self._lock = threading.Lock()
        self._readers = 0
        self._closed = False

    def acquire(self) -> Optional[Any]:
        """The pointer, to be given back with release(); None once closed."""
        with self._lock:
            if self._closed:
                return None
            self._readers += 1
            return self._pointer

    def release(self) -> None:
        with self._lock:
            self._readers -= 1
            if self._closed and self._readers == 0:
                self._free_locked()

    def close(self) -> None:
        """Frees the handle now, or when its last reader releases it."""
        with self._lock:
            if self._closed:
                return
            self._closed = True
            if self._readers == 0:
                self._free_locked()

    def _free_locked(self) -> None:
        pointer, self._pointer = self._pointer, None
        self._free(pointer)
