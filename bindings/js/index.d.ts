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
