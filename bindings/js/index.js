// voronoi: Voronoi diagrams of points in the plane, through the voronoi
// library compiled to WebAssembly. The same float32 bits as the native
// library on every platform.
//
//   import { init, segments } from 'voronoi';
//   await init();
//   const s = segments([[0, 0], [4, 0], [2, 3]], [-10, -10, 10, 10]);
//   // s: Float32Array of x1, y1, x2, y2 for each segment, most recent first
//
// Every function after init() is synchronous. Each function of the library
// gets one wrapper here in the same pattern: check the arguments
// (lib/checks.js), copy them into the module's memory in one block, call the
// export, copy the results out, free the block (lib/module.js).
import * as checks from './lib/checks.js';
import { floatsAt, load, loaded, withBlock } from './lib/module.js';

export { MAX_SITES } from './lib/checks.js';

// Loads and starts the module; later calls return at once. source: the
// voronoi.wasm to use instead of the one in this package (URL, path in
// Node, Response, bytes or WebAssembly.Module).
export async function init(source) {
  await load(source);
}

// The library's bound on its output: 4n - 5 segments for n >= 2 sites.
function segmentCapacity(n) {
  return n >= 2 ? 4 * n - 5 : 0;
}

// The Voronoi edges of the sites clipped to box = [xmin, ymin, xmax, ymax],
// as a Float32Array of 4k numbers (x1, y1, x2, y2 of each segment) in the
// library's order. The edge of two sites closer than minDistance is left out.
export function segments(points, box, minDistance = 0, options = undefined) {
  const exports = loaded();
  const { allowNonFinite } = checks.options(options);
  const n = checks.sitesCount(points);
  const [xmin, ymin, xmax, ymax] = checks.box(box, allowNonFinite);
  const min = checks.number(minDistance, 'minDistance', allowNonFinite);
  const room = segmentCapacity(n);
  // One block: site x, site y, then the four output arrays.
  const floatCount = 2 * n + 4 * room;
  return withBlock(exports, 4 * Math.max(1, floatCount), (base) => {
    checks.writeSites(points, floatsAt(exports, base, n), floatsAt(exports, base + 4 * n, n), allowNonFinite);
    const out = base + 8 * n;
    const k = exports.voronoi(n, xmin, xmax, ymin, ymax, min, base, base + 4 * n,
      out, out + 4 * room, out + 8 * room, out + 12 * room);
    const result = new Float32Array(4 * k);
    // Views taken after the call: the memory may have grown during it.
    const x1 = floatsAt(exports, out, k);
    const y1 = floatsAt(exports, out + 4 * room, k);
    const x2 = floatsAt(exports, out + 8 * room, k);
    const y2 = floatsAt(exports, out + 12 * room, k);
    for (let j = 0; j < k; ++j) {
      result[4 * j] = x1[j];
      result[4 * j + 1] = y1[j];
      result[4 * j + 2] = x2[j];
      result[4 * j + 3] = y2[j];
    }
    return result;
  });
}

// edges(), cells() and neighbours() of the graph library follow the same
// pattern once the module exports them.
