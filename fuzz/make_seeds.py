#!/usr/bin/env python3
"""Writes the fuzzer's seed corpus (fuzz/corpus/) from readable cases.

The encoder mirrors fuzz_input.cpp. FuzzedDataProvider takes integers from
the end of the input, one byte at a time, most significant byte first, so
the bytes are collected in reading order and reversed at the end.
"""
import pathlib
import random

SPECIAL = ["0", "-0", "1", "-1", "nan", "-nan", "snan", "nan-payload", "inf", "-inf",
           "max", "-max", "min", "-min", "denorm", "-denorm", "max-denorm", "eps", "1+eps",
           "0.5", "1e-30", "1e30", "-1e30", "3e38", "2^64", "2^31", "-2^31", "2^24",
           "2^24+1", "1e-10"]


class Encoder:
    def __init__(self):
        self.read_order = []

    def byte(self, b):
        self.read_order.append(b & 0xFF)

    def value(self, v):
        """A special name, a quarter-step grid value (-16..16) or ('bits', u32)."""
        if isinstance(v, str):
            self.byte(SPECIAL.index(v))
        elif isinstance(v, tuple):
            self.byte(250)
            for shift in (24, 16, 8, 0):
                self.byte(v[1] >> shift)
        else:
            q = int(round(v * 4))
            assert -64 <= q <= 64, v
            self.byte(100)
            self.byte(q + 64)

    def count(self, n):
        if -3 <= n <= 4:
            self.byte(0)
            self.byte(n + 3)
        elif n < 0:
            self.byte(1)
            u = n + 2**31  # ConsumeIntegral<int32_t> yields INT32_MIN + u
            for shift in (24, 16, 8, 0):
                self.byte(u >> shift)
        elif n <= 24:
            self.byte(2)
            self.byte(n - 2)
        else:
            self.byte(4)
            self.byte(n >> 8)
            self.byte(n & 0xFF)

    def case(self, sites, box=(-10, 10, -10, 10), min_distance=0, count=None, failing=0):
        self.count(len(sites) if count is None else count)
        for v in box:
            self.value(v)
        self.byte(3)  # box as decoded
        if min_distance == 0:
            self.byte(0)
        else:
            self.byte(2)
            self.value(min_distance)
        for i, site in enumerate(sites):
            if site == "repeat0":
                self.byte(0)
                if i > 1:
                    self.byte(0)  # index 0
            else:
                self.byte(4)
                self.value(site[0])
                self.value(site[1])
        if failing:
            self.byte(failing >> 8)
            self.byte(failing & 0xFF)
        return bytes(reversed(self.read_order))


def main():
    rnd = random.Random(20261222)
    grid = lambda: rnd.randint(-64, 64) / 4
    cases = {
        "three_sites": [(0, 0), (4, 0), (2, 3)],
        "two_sites_swapped_box": ([(0, 0), (2, 0)], (10, -10, 10, -10)),
        "unit_square": [(0, 0), (1, 0), (0, 1), (1, 1)],
        "all_equal": [(1.5, -2)] + ["repeat0"] * 11,
        "vertical_line": [(3, y / 2) for y in range(-10, 12)],
        "horizontal_line": [(x / 2, -1) for x in range(-10, 12)],
        "nan_sites": [(0, 0), ("nan", 1), (2, "nan"), (1, 1), ("nan", "nan"), (-1, 2)],
        "infinite_sites": [("inf", 0), (0, "-inf"), (1, 1), ("max", "-max"), (2, 0)],
        "denormal_sites": [("denorm", 0), (0, "denorm"), ("-denorm", "max-denorm"), ("0", "-0")],
        "nan_box": ([(0, 0), (4, 0), (2, 3), (1, 5)], ("nan", 10, -10, "nan")),
        "infinite_box": ([(0, 0), (4, 0), (2, 3), (1, 5)], ("-inf", "inf", "-inf", "inf")),
        "zero_box": ([(0, 0), (4, 0), (2, 3)], (1, 1, 1, 1)),
        "random_grid": [(grid(), grid()) for _ in range(200)],
        "random_bits": [(("bits", rnd.getrandbits(32)), ("bits", rnd.getrandbits(32)))
                        for _ in range(40)],
    }
    out = pathlib.Path(__file__).resolve().parent / "corpus"
    out.mkdir(exist_ok=True)
    for name, entry in cases.items():
        sites, box = entry if isinstance(entry, tuple) else (entry, (-10, 10, -10, 10))
        (out / name).write_bytes(Encoder().case(sites, box))
    (out / "negative_count").write_bytes(Encoder().case([], count=-7))
    (out / "most_negative_count").write_bytes(Encoder().case([], count=-2**31))
    (out / "failing_allocation_small").write_bytes(
        Encoder().case([(0, 0), (4, 0), (2, 3), (1, 5), (-2, 2)], failing=9))
    (out / "failing_allocation_large").write_bytes(
        Encoder().case([(grid(), grid()) for _ in range(300)], failing=700))
    (out / "distance_filter").write_bytes(
        Encoder().case([(0, 0), (2, 0), (1, 3), (5, 5)], min_distance=2.5))


if __name__ == "__main__":
    main()
