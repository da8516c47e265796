// voronoi: Voronoi diagrams of points in the plane, through the voronoi
// library compiled to WebAssembly. The same float32 bits as the native
// library on every platform.
//
//   import { init, segments } from 'voronoi';
//   await init();
//   const s = segments([[0, 0], [4, 0], [2, 3]], [-10, -10, 10, 10]);
//   // s: Float32Array of x1, y1, x2, y2 for each segment, most recent first
//
// Every function after init() is synchronous and follows one pattern:
// check the arguments (lib/checks.js), copy the sites into one block of the
// module's memory with room for the results, call the export, copy the
// results out, free the block (lib/module.js). A Diagram (lib/diagram.js)
// instead keeps its handle in the module until destroy().
import { maxNeighbours, maxSegments } from './lib/bounds.js';
import { graphCount, interleave, withSites } from './lib/calls.js';
import * as checks from './lib/checks.js';
import { load, withBlock } from './lib/module.js';

export { MAX_SITES } from './lib/checks.js';

// Loads and starts the module; later calls return at once. source: the
// voronoi.wasm to use instead of the one in this package (URL, path in
// Node, Response, bytes or WebAssembly.Module).
export async function init(source) {
  await load(source);
}

// The Voronoi edges of the sites clipped to box = [xmin, ymin, xmax, ymax],
// as a Float32Array of 4k numbers (x1, y1, x2, y2 of each segment) in the
// library's order. The edge of two sites closer than minDistance is left out.
export function segments(points, box, minDistance = 0, options = undefined) {
  const { allowNonFinite } = checks.options(options);
  const [xmin, ymin, xmax, ymax] = checks.box(box);
  const min = checks.minDistance(minDistance);
  return withSites(points, allowNonFinite, (n) => 16 * maxSegments(n), (exports, n, xs, ys, out) => {
    const room = maxSegments(n);
    const columns = [out, out + 4 * room, out + 8 * room, out + 12 * room];
    const k = exports.voronoi(n, xmin, xmax, ymin, ymax, min, xs, ys, ...columns);
    // Views taken after the call: the memory may have grown during it.
    return interleave(exports, Float32Array, columns, k);
  });
}

// segments() with the two sites of each segment: { segments, ridgePoints },
// segments as from segments() (the same bits), ridgePoints an Int32Array of
// 2k site indices, of each pair the site with the smaller y (then the
// smaller x) first, not the smaller index. A repeated site is named by its
// first copy.
export function edges(points, box, minDistance = 0, options = undefined) {
  const { allowNonFinite } = checks.options(options);
  const [xmin, ymin, xmax, ymax] = checks.box(box);
  const min = checks.minDistance(minDistance);
  return withSites(points, allowNonFinite, (n) => 24 * maxSegments(n), (exports, n, xs, ys, out) => {
    const room = maxSegments(n);
    const columns = [out, out + 4 * room, out + 8 * room, out + 12 * room];
    const sites = [out + 16 * room, out + 20 * room];
    const k = graphCount(exports.voronoi_edges(n, xmin, xmax, ymin, ymax, min, xs, ys, ...columns, ...sites), 'edges');
    return { segments: interleave(exports, Float32Array, columns, k), ridgePoints: interleave(exports, Int32Array, sites, k) };
  });
}

// Per site i, the items offsets[i] .. offsets[i + 1] - 1 of values
// (width numbers each), as views of values.
function split(offsets, values, width) {
  const out = new Array(offsets.length - 1);
  for (let i = 0; i < out.length; ++i) out[i] = values.subarray(width * offsets[i], width * offsets[i + 1]);
  return out;
}

// Every site's cell clipped to box, a convex counter-clockwise polygon
// computed in double precision: an array with one Float64Array of x, y
// pairs per site (empty for later copies of a repeated site, cells outside
// the box and, with allowNonFinite, non-finite sites). With { csr: true }:
// { offsets, vertices }, cell i being the pairs offsets[i] .. offsets[i+1]-1
// of vertices. Two sites closer than minDistance do not cut each other.
export function cells(points, box, minDistance = 0, options = undefined) {
  const { allowNonFinite, csr } = checks.options(options, true);
  const [xmin, ymin, xmax, ymax] = checks.box(box);
  const min = checks.minDistance(minDistance);
  const { offsets, vertices } = withSites(points, allowNonFinite, (n) => 8 * Math.ceil((n + 1) / 2),
    (exports, n, xs, ys, offsetsAt) => {
      // The vertex count first, then the vertices in a block of that size.
      const total = graphCount(exports.voronoi_cells(n, xmin, xmax, ymin, ymax, min, xs, ys, offsetsAt, 0, 0, 0), 'cells');
      return withBlock(exports, Math.max(8, 16 * total), (vx) => {
        const again = graphCount(exports.voronoi_cells(n, xmin, xmax, ymin, ymax, min, xs, ys, offsetsAt, vx, vx + 8 * total, total), 'cells');
        if (again !== total) throw new Error(`voronoi_cells gave ${total} vertices, then ${again}`);
        return {
          offsets: new Int32Array(exports.memory.buffer, offsetsAt, n + 1).slice(),
          vertices: interleave(exports, Float64Array, [vx, vx + 8 * total], total),
        };
      });
    });
  return csr ? { offsets, vertices } : split(offsets, vertices, 2);
}

// Every site's neighbours (the Delaunay neighbours the sweep found, whatever
// the box), sorted, each once, symmetric: an array with one Int32Array per
// site. Pairs closer than minDistance, later copies of a repeated site and,
// with allowNonFinite, non-finite sites have none; pairs of cocircular sites
// whose common edge has zero length are neighbours too. With { csr: true }:
// { indptr, indices } as scipy's vertex_neighbor_vertices.
export function neighbours(points, minDistance = 0, options = undefined) {
  const { allowNonFinite, csr } = checks.options(options, true);
  const min = checks.minDistance(minDistance);
  const { indptr, indices } = withSites(points, allowNonFinite, (n) => 8 * Math.ceil((n + 1) / 2) + 4 * maxNeighbours(n),
    (exports, n, xs, ys, offsetsAt) => {
      const listAt = offsetsAt + 8 * Math.ceil((n + 1) / 2);
      const total = graphCount(exports.voronoi_neighbours(n, min, xs, ys, offsetsAt, listAt, maxNeighbours(n)), 'neighbours');
      return {
        indptr: new Int32Array(exports.memory.buffer, offsetsAt, n + 1).slice(),
        indices: new Int32Array(exports.memory.buffer, listAt, total).slice(),
      };
    });
  return csr ? { indptr, indices } : split(indptr, indices, 1);
}

// The diagram as a graph kept in the module for many reads, and Lloyd
// relaxation (lib/diagram.js).
export { Diagram, diagram, relax } from './lib/diagram.js';
