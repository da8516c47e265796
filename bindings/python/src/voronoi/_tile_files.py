"""The files voronoi.dask writes: one uncompressed .npz per tile and one
.npy of owner tiles per input chunk, with a manifest. An uncompressed zip
member is one run of bytes, so each array is memory-mapped in place and a
cell or a neighbour row is read without loading the rest of its tile."""

import json
import os
import struct
import zipfile
from typing import Any, Dict, List

import numpy

MANIFEST = "manifest.json"


def tile_name(tile: int) -> str:
    return "tile-%05d.npz" % tile


def owner_name(chunk: int) -> str:
    return "owner-%05d.npy" % chunk


def write_tile(directory: str, tile: int, piece: Any) -> int:
    """Writes a tile's piece (sites, starts, values); returns its site count."""
    sites, counts, values = piece
    starts = numpy.zeros(len(counts) + 1, dtype=numpy.int64)
    numpy.cumsum(counts, out=starts[1:])
    path = os.path.join(directory, tile_name(tile))
    temporary = path + ".part"
    with open(temporary, "wb") as f:
        numpy.savez(f, sites=sites, starts=starts, values=values)
    os.replace(temporary, path)
    return len(sites)


def write_owners(directory: str, chunk: int, owners: Any) -> int:
    path = os.path.join(directory, owner_name(chunk))
    temporary = path + ".part.npy"
    numpy.save(temporary, owners)
    os.replace(temporary, path)
    return len(owners)


def write_manifest(directory: str, manifest: Dict[str, Any]) -> None:
    temporary = os.path.join(directory, MANIFEST + ".part")
    with open(temporary, "w") as f:
        json.dump(manifest, f, indent=1, sort_keys=True)
    os.replace(temporary, os.path.join(directory, MANIFEST))


def _member(path: str, name: str) -> Any:
    """The array name.npy of the uncompressed .npz at path, memory-mapped."""
    with zipfile.ZipFile(path) as archive:
        info = archive.getinfo(name + ".npy")
    if info.compress_type != zipfile.ZIP_STORED:
        raise ValueError("%s: %s is compressed; only stored members can be mapped" % (path, name))
    with open(path, "rb") as f:
        f.seek(info.header_offset)
        local = f.read(30)
        name_length, extra_length = struct.unpack("<HH", local[26:30])
        f.seek(info.header_offset + 30 + name_length + extra_length)
        version = numpy.lib.format.read_magic(f)
        if version == (1, 0):
            shape, fortran, dtype = numpy.lib.format.read_array_header_1_0(f)
        else:
            shape, fortran, dtype = numpy.lib.format.read_array_header_2_0(f)
        offset = f.tell()
    if 0 in shape or info.file_size == 0:
        return numpy.zeros(shape, dtype=dtype)
    return numpy.memmap(path, dtype=dtype, mode="r", offset=offset, shape=shape,
                        order="F" if fortran else "C")


class TileFiles:
    """What voronoi.dask wrote to a directory, read lazily: files[i] is
    site i's cell ((m, 2) float64) or neighbours (int32), as the single
    call gives them; len(files) is the site count."""

    def __init__(self, directory: str) -> None:
        self.directory = directory
        with open(os.path.join(directory, MANIFEST)) as f:
            self.manifest = json.load(f)
        self.kind: str = self.manifest["kind"]
        self.chunk_starts = numpy.asarray(self.manifest["chunk_starts"], dtype=numpy.int64)
        self._owners: Dict[int, Any] = {}
        self._tiles: Dict[int, List[Any]] = {}

    def __len__(self) -> int:
        return int(self.manifest["sites"])

    def tile_of(self, site: int) -> int:
        chunk = int(numpy.searchsorted(self.chunk_starts, site, side="right")) - 1
        owners = self._owners.get(chunk)
        if owners is None:
            owners = numpy.load(os.path.join(self.directory, owner_name(chunk)), mmap_mode="r")
            self._owners[chunk] = owners
        return int(owners[site - self.chunk_starts[chunk]])

    def tile(self, tile: int) -> List[Any]:
        """The tile's arrays (sites, starts, values), memory-mapped."""
        arrays = self._tiles.get(tile)
        if arrays is None:
            path = os.path.join(self.directory, tile_name(tile))
            arrays = [_member(path, name) for name in ("sites", "starts", "values")]
            self._tiles[tile] = arrays
        return arrays

    def __getitem__(self, site: int) -> Any:
        site = int(site)
        if site < 0:
            site += len(self)
        if not 0 <= site < len(self):
            raise IndexError("site %d of %d" % (site, len(self)))
        sites, starts, values = self.tile(self.tile_of(site))
        k = int(numpy.searchsorted(sites, site))
        return numpy.array(values[starts[k]:starts[k + 1]])
