/** Sites: a flat array of x, y pairs, or an array of [x, y] pairs. */
export type Points = Float32Array | Float64Array | ReadonlyArray<readonly [x: number, y: number] | ArrayLike<number>>;

/** The clip rectangle: [xmin, ymin, xmax, ymax], xmin < xmax and ymin < ymax. */
export type Box = readonly [xmin: number, ymin: number, xmax: number, ymax: number] | Float32Array | Float64Array;

export interface Options {
  /**
   * Hand NaN and infinite site coordinates (after rounding to float32) to
   * the library instead of throwing a RangeError. Default false. The box
   * must be finite and minDistance not NaN in any case.
   */
  allowNonFinite?: boolean;
}

export interface CsrOptions extends Options {
  /** Return the compressed form (offsets into one array) instead of one array per site. */
  csr?: boolean;
}

/** The largest number of sites the library takes. */
export const MAX_SITES: number;

/**
 * Loads the WebAssembly module; every other function may be called once
 * the promise resolves. By default the voronoi.wasm of this package. The
 * module is loaded once: later calls resolve with it, whatever their source.
 */
export function init(
  source?: string | URL | Response | PromiseLike<Response> | BufferSource | WebAssembly.Module,
): Promise<void>;

/**
 * The Voronoi edges of the sites, clipped to box: a Float32Array of 4k
 * numbers, x1, y1, x2, y2 for each segment, the most recently found first.
 * The edge of two sites closer together than minDistance is left out.
 *
 * @throws TypeError for arguments of the wrong type.
 * @throws RangeError for a box out of order or not finite, a flat array
 *   of odd length, pairs of the wrong length, non-finite sites (unless
 *   allowed), a NaN minDistance and too many sites.
 */
export function segments(points: Points, box: Box, minDistance?: number, options?: Options): Float32Array;

/** The segments of segments() with the two sites of each. */
export interface Edges {
  /** As segments() returns them: the same count, order and bits. */
  segments: Float32Array;
  /**
   * 2k site indices: segment j lies on the bisector of sites ridgePoints[2j]
   * and ridgePoints[2j+1]. The first of the two is the site with the smaller
   * y (of equal y, the smaller x): not the smaller index.
   */
  ridgePoints: Int32Array;
}

/** segments() with the sites of every segment. A repeated site is named by its first copy. */
export function edges(points: Points, box: Box, minDistance?: number, options?: Options): Edges;

/** Cells in compressed form: cell i is the x, y pairs offsets[i] .. offsets[i+1]-1 of vertices. */
export interface CellsCsr {
  offsets: Int32Array;
  vertices: Float64Array;
}

/**
 * Every site's cell clipped to box: a convex counter-clockwise polygon of
 * x, y pairs in double precision (empty for later copies of a repeated
 * site, cells outside the box and, with allowNonFinite, non-finite sites).
 */
export function cells(points: Points, box: Box, minDistance?: number, options?: Options & { csr?: false }): Float64Array[];
export function cells(points: Points, box: Box, minDistance: number, options: Options & { csr: true }): CellsCsr;
export function cells(points: Points, box: Box, minDistance?: number, options?: CsrOptions): Float64Array[] | CellsCsr;

/** Neighbours in compressed form, as scipy's vertex_neighbor_vertices. */
export interface NeighboursCsr {
  indptr: Int32Array;
  indices: Int32Array;
}

/**
 * Every site's neighbours (the Delaunay neighbours the sweep found, whatever
 * the box), sorted, each once, symmetric. Pairs closer than minDistance,
 * later copies of a repeated site and non-finite sites have none. Where four
 * or more sites share a circle (a grid), pairs whose common edge has zero
 * length are neighbours too; to drop them, keep the pairs of edges() whose
 * segment has two different ends, with a box that holds every vertex.
 */
export function neighbours(points: Points, minDistance?: number, options?: Options & { csr?: false }): Int32Array[];
export function neighbours(points: Points, minDistance: number, options: Options & { csr: true }): NeighboursCsr;
export function neighbours(points: Points, minDistance?: number, options?: CsrOptions): Int32Array[] | NeighboursCsr;

/** A diagram's cells: cell i is the vertex indices vertices[offsets[i] .. offsets[i + 1] - 1]. */
export interface DiagramCells {
  offsets: Int32Array;
  vertices: Int32Array;
}

/** A cell's polygon from cellPolygons(): closed, with its site's index. */
export type IndexedPolygon = Array<[x: number, y: number]> & { index: number };

/**
 * The Voronoi diagram of the sites in a box as a planar graph, with the
 * Delaunay triangles and the convex hull, from one triangulation, kept in the
 * WebAssembly module's memory until destroy(). Every array is computed on
 * first use and kept: the same object on each read, not to be changed.
 * After destroy() every member but points, box and destroy() throws.
 *
 * Every decision is taken exactly on the float32 sites: the triangles are a
 * Delaunay triangulation of them at any scale (cells() and neighbours(),
 * from the float sweep, may differ where its rounding decides).
 * Unlike cells() there is no minDistance: the cells tile the box. Sites
 * with a NaN or infinite coordinate (with allowNonFinite) and later copies
 * of a repeated site have no cell and are in no triangle, hull or find().
 */
export class Diagram {
  /**
   * @throws TypeError and RangeError as cells() does.
   */
  constructor(points: Points, box: Box, options?: Options);
  /** The sites rounded to float32, x, y pairs: change them in place, then call update(). */
  readonly points: Float64Array;
  /** [xmin, ymin, xmax, ymax] rounded to float32. */
  readonly box: readonly [xmin: number, ymin: number, xmax: number, ymax: number];
  /**
   * Each vertex once, x, y pairs in double precision: the Voronoi vertices
   * in the box, then the points where edges leave it, then its corners.
   */
  readonly vertices: Float64Array;
  /**
   * Four numbers per edge: vertex1, vertex2 (indices into vertices), then
   * site1 < site2, the sites whose cells it separates; site2 is -1 for a
   * piece of the box's boundary.
   */
  readonly edges: Int32Array;
  /** Each site's cell as a counter-clockwise ring of vertex indices, the first not repeated. */
  readonly cells: DiagramCells;
  /** The Delaunay triangles: three site indices each, counter-clockwise. */
  readonly triangles: Int32Array;
  /** The convex hull's sites, counter-clockwise from the lowest (smallest y, then x), without sites inside its sides. */
  readonly hull: Int32Array;
  /** Each cell's centroid, x, y pairs; NaN for an empty cell. */
  readonly centroids: Float64Array;
  /** Each cell's area; 0 for an empty cell. */
  readonly areas: Float64Array;
  /**
   * Cell i as [x, y] points, counter-clockwise, the first point repeated at
   * the end (as d3-delaunay closes them); null for an empty cell.
   * @throws RangeError for an index that is not one of a site.
   */
  cellPolygon(i: number): Array<[x: number, y: number]> | null;
  /** The polygons of the non-empty cells, in site order, each with its site as .index. */
  cellPolygons(): Generator<IndexedPolygon, void, undefined>;
  /** The index of a site nearest to (x, y), compared exactly in double precision; -1 for a NaN query or no site. */
  find(x: number, y: number): number;
  /** find() for each query point (not rounded to float32). */
  findAll(points: Points): Int32Array;
  /** Sweeps again in the same box, the given sites or this.points after they were changed in place. */
  update(points?: Points): this;
  /** Lloyd relaxation as relax() does it, on the sites of this diagram's last sweep (call update() first after changing points in place). */
  relax(iterations?: number): this;
  /** Frees the diagram's memory in the module (otherwise freed, at the latest, when it is collected). */
  destroy(): void;
}

/** new Diagram(points, box, options). */
export function diagram(points: Points, box: Box, options?: Options): Diagram;

/**
 * Lloyd relaxation: iterations times (default 1), every site with a
 * non-empty cell in box moves to its cell's centroid, rounded to float32;
 * the others stay. Returns the sites as x, y pairs.
 * @throws RangeError for iterations that are not an integer from 0 to 2**31 - 1.
 */
export function relax(points: Points, box: Box, iterations?: number, options?: Options): Float64Array;
