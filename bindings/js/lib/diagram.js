// A diagram kept in the module's memory: one triangulation of the sites, read many
// times (vertices, edges, cells, Delaunay triangles, hull, nearest sites,
// cell centroids), until destroy() frees it. Shaped like d3-delaunay's
// Voronoi: arrays computed on first use and kept, cellPolygon(i) closed by
// repeating its first point, update() after the sites changed.
import { graphCount, interleave, withSites } from './calls.js';
import * as checks from './checks.js';
import { withBlock } from './module.js';

// A safety net for diagrams dropped without destroy(): their handle is
// freed when they are collected, which may be late or never.
const dropped = typeof FinalizationRegistry === 'function'
  ? new FinalizationRegistry(({ exports, handle }) => exports.voronoi_diagram_free(handle))
  : null;

// Sweeps the sites (box already checked) into a new handle. points: the
// sites as the handle holds them (float32 values), interleaved.
function sweep(points, box, allowNonFinite) {
  const [xmin, ymin, xmax, ymax] = box;
  return withSites(points, allowNonFinite, () => 8, (exports, n, xs, ys, slot) => {
    graphCount(exports.voronoi_diagram_create(n, xmin, xmax, ymin, ymax, xs, ys, slot), 'diagram_create');
    const handle = new Uint32Array(exports.memory.buffer, slot, 1)[0];
    return { exports, handle, count: n, points: interleave(exports, Float32Array, [xs, ys], n, Float64Array) };
  });
}

// A getter's second call, with room for the count its first call gave.
function again(count, status, name) {
  const got = graphCount(status, name);
  if (got !== count) throw new Error(`voronoi_${name} gave ${count} items, then ${got}`);
}

const int32s = (exports, at, count) => new Int32Array(exports.memory.buffer, at, count).slice();

export class Diagram {
  #box;
  #allowNonFinite;
  #exports = null;
  #handle = null;
  #count = 0;
  #points = null;
  #cache = new Map();

  // The diagram of the sites in box = [xmin, ymin, xmax, ymax]; the same
  // arguments as cells() without minDistance.
  constructor(points, box, options = undefined) {
    const { allowNonFinite } = checks.options(options);
    this.#box = Object.freeze(checks.box(box));
    this.#allowNonFinite = allowNonFinite;
    this.#adopt(sweep(points, this.#box, allowNonFinite));
  }

  #adopt({ exports, handle, count, points }) {
    this.#release();
    this.#exports = exports;
    this.#handle = handle;
    this.#count = count;
    this.#points = points;
    dropped?.register(this, { exports, handle }, this);
  }

  #release() {
    if (this.#handle === null) return;
    dropped?.unregister(this);
    this.#exports.voronoi_diagram_free(this.#handle);
    this.#handle = null;
    this.#cache.clear();
  }

  // The value of key, computed once per handle by compute(exports, handle).
  #cached(key, compute) {
    const handle = this.#live();
    if (!this.#cache.has(key)) this.#cache.set(key, compute(this.#exports, handle));
    return this.#cache.get(key);
  }

  #live() {
    if (this.#handle === null) throw new Error('this voronoi diagram was destroyed');
    return this.#handle;
  }

  // The sites as the diagram has them, rounded to float32: x, y pairs.
  // Changed in place, they are read again by update().
  get points() {
    return this.#points;
  }

  get box() {
    return this.#box;
  }

  // Each vertex of the graph once: x, y pairs.
  get vertices() {
    return this.#cached('vertices', (exports, handle) => {
      const count = graphCount(exports.voronoi_diagram_vertices(handle, 0, 0, 0), 'diagram_vertices');
      return withBlock(exports, Math.max(8, 16 * count), (x) => {
        const y = x + 8 * count;
        again(count, exports.voronoi_diagram_vertices(handle, x, y, count), 'diagram_vertices');
        return interleave(exports, Float64Array, [x, y], count);
      });
    });
  }

  // Four numbers per edge: its two vertices, then the two sites whose cells
  // it separates (the smaller first; -1 second for a piece of the box).
  get edges() {
    return this.#cached('edges', (exports, handle) => {
      const count = graphCount(exports.voronoi_diagram_edges(handle, 0, 0, 0, 0, 0), 'diagram_edges');
      return withBlock(exports, Math.max(8, 16 * count), (at) => {
        const columns = [at, at + 4 * count, at + 8 * count, at + 12 * count];
        again(count, exports.voronoi_diagram_edges(handle, ...columns, count), 'diagram_edges');
        return interleave(exports, Int32Array, columns, count);
      });
    });
  }

  // Each site's cell as a counter-clockwise ring of vertex indices: cell i
  // is vertices[offsets[i] .. offsets[i + 1] - 1], the first not repeated.
  get cells() {
    return this.#cached('cells', (exports, handle) => {
      const n = this.#count;
      return withBlock(exports, 4 * (n + 1), (offsets) => {
        const total = graphCount(exports.voronoi_diagram_cells(handle, offsets, 0, 0), 'diagram_cells');
        return withBlock(exports, Math.max(8, 4 * total), (rings) => {
          again(total, exports.voronoi_diagram_cells(handle, offsets, rings, total), 'diagram_cells');
          return { offsets: int32s(exports, offsets, n + 1), vertices: int32s(exports, rings, total) };
        });
      });
    });
  }

  // The Delaunay triangles: three site indices each, counter-clockwise.
  get triangles() {
    return this.#cached('triangles', (exports, handle) => {
      const count = graphCount(exports.voronoi_diagram_triangles(handle, 0, 0), 'diagram_triangles');
      return withBlock(exports, Math.max(8, 12 * count), (at) => {
        again(count, exports.voronoi_diagram_triangles(handle, at, count), 'diagram_triangles');
        return int32s(exports, at, 3 * count);
      });
    });
  }

  // The convex hull's sites, counter-clockwise from the lowest.
  get hull() {
    return this.#cached('hull', (exports, handle) => {
      const count = graphCount(exports.voronoi_diagram_hull(handle, 0, 0), 'diagram_hull');
      return withBlock(exports, Math.max(8, 4 * count), (at) => {
        again(count, exports.voronoi_diagram_hull(handle, at, count), 'diagram_hull');
        return int32s(exports, at, count);
      });
    });
  }

  #measures() {
    return this.#cached('measures', (exports, handle) => {
      const n = this.#count;
      return withBlock(exports, Math.max(8, 24 * n), (cx) => {
        const [cy, area] = [cx + 8 * n, cx + 16 * n];
        again(n, exports.voronoi_diagram_centroids(handle, cx, cy, area), 'diagram_centroids');
        return {
          centroids: interleave(exports, Float64Array, [cx, cy], n),
          areas: new Float64Array(exports.memory.buffer, area, n).slice(),
        };
      });
    });
  }

  // Each cell's centroid, x, y pairs (NaN for an empty cell).
  get centroids() {
    return this.#measures().centroids;
  }

  // Each cell's area (0 for an empty cell).
  get areas() {
    return this.#measures().areas;
  }

  // Cell i as [x, y] points, counter-clockwise, the first repeated at the
  // end (as d3 closes its polygons); null for an empty cell.
  cellPolygon(i) {
    this.#live();
    checks.siteIndex(i, this.#count);
    const { offsets, vertices: ring } = this.cells;
    if (offsets[i] === offsets[i + 1]) return null;
    const xy = this.vertices;
    const polygon = [];
    for (let k = offsets[i]; k < offsets[i + 1]; ++k) polygon.push([xy[2 * ring[k]], xy[2 * ring[k] + 1]]);
    polygon.push(polygon[0].slice());
    return polygon;
  }

  // The non-empty cells' polygons, each with its site as .index.
  * cellPolygons() {
    for (let i = 0; i < this.#count; ++i) {
      const polygon = this.cellPolygon(i);
      if (polygon !== null) {
        polygon.index = i;
        yield polygon;
      }
    }
  }

  // The index of a site nearest to (x, y) (double precision), or -1.
  find(x, y) {
    const handle = this.#live();
    const qx = checks.coordinate(x, 'x');
    const qy = checks.coordinate(y, 'y');
    const exports = this.#exports;
    return withBlock(exports, 24, (at) => {
      new Float64Array(exports.memory.buffer, at, 2).set([qx, qy]);
      graphCount(exports.voronoi_diagram_find(handle, 1, at, at + 8, at + 16), 'diagram_find');
      return new Int32Array(exports.memory.buffer, at + 16, 1)[0];
    });
  }

  // find() for each of many points (given as the sites are, not rounded):
  // an Int32Array of site indices.
  findAll(points) {
    const handle = this.#live();
    const m = checks.sitesCount(points);
    const exports = this.#exports;
    return withBlock(exports, Math.max(8, 8 * Math.ceil((20 * m) / 8)), (xs) => {
      const ys = xs + 8 * m;
      const nearest = ys + 8 * m;
      const buffer = exports.memory.buffer;
      checks.writeSites(points, new Float64Array(buffer, xs, m), new Float64Array(buffer, ys, m), true);
      graphCount(exports.voronoi_diagram_find(handle, m, xs, ys, nearest), 'diagram_find');
      return int32s(exports, nearest, m);
    });
  }

  // Sweeps again, in the same box: the given sites, or this.points after
  // they were changed in place. On an error the diagram stays as it was.
  update(points = undefined) {
    this.#live();
    this.#adopt(sweep(points ?? this.#points, this.#box, this.#allowNonFinite));
    return this;
  }

  // Lloyd relaxation, as relax() does it: iterations times, each site with
  // a cell moves to its centroid (rounded to float32). Starts from the
  // cells of the last sweep: after changing points in place, update() first.
  relax(iterations = 1) {
    this.#live();
    const steps = checks.iterations(iterations);
    for (let k = 0; k < steps; ++k) {
      const { centroids } = this.#measures();
      const next = this.#points.slice();
      for (let j = 0; j < next.length; ++j) {
        if (!Number.isNaN(centroids[j])) next[j] = Math.fround(centroids[j]);
      }
      this.#adopt(sweep(next, this.#box, this.#allowNonFinite));
    }
    return this;
  }

  // Frees the diagram's memory in the module; later calls throw, but for
  // points, box and destroy().
  destroy() {
    this.#release();
  }
}

// The diagram of the sites in box: new Diagram(points, box, options).
export function diagram(points, box, options = undefined) {
  return new Diagram(points, box, options);
}

// Lloyd relaxation: iterations times, every site with a non-empty cell in
// box moves to its cell's centroid (rounded to float32); the others stay.
// The moved sites as x, y pairs.
export function relax(points, box, iterations = 1, options = undefined) {
  const { allowNonFinite } = checks.options(options);
  const [xmin, ymin, xmax, ymax] = checks.box(box);
  const steps = checks.iterations(iterations);
  return withSites(points, allowNonFinite, () => 0, (exports, n, xs, ys) => {
    graphCount(exports.voronoi_relax(n, xmin, xmax, ymin, ymax, xs, ys, steps, xs, ys), 'relax');
    return interleave(exports, Float32Array, [xs, ys], n, Float64Array);
  });
}
