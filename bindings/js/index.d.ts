/** Sites: a flat array of x, y pairs, or an array of [x, y] pairs. */
export type Points = Float32Array | Float64Array | ReadonlyArray<readonly [x: number, y: number] | ArrayLike<number>>;

/** The clip rectangle: [xmin, ymin, xmax, ymax], xmin < xmax and ymin < ymax. */
export type Box = readonly [xmin: number, ymin: number, xmax: number, ymax: number] | Float32Array | Float64Array;

export interface Options {
  /**
   * Hand NaN and infinite coordinates (after rounding to float32) to the
   * library instead of throwing a RangeError. Default false.
   */
  allowNonFinite?: boolean;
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
 * @throws RangeError for a box out of order, a flat array of odd length,
 *   pairs of the wrong length, non-finite values (unless allowed) and too
 *   many sites.
 */
export function segments(points: Points, box: Box, minDistance?: number, options?: Options): Float32Array;
