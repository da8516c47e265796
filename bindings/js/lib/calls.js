// What every call into the module shares: the sites copied into its memory,
// the graph library's negative results turned into exceptions, and results
// copied out of its memory into new arrays.
import * as checks from './checks.js';
import { floatsAt, loaded, withBlock } from './module.js';

// The graph library's negative results.
export function graphCount(status, name) {
  if (status >= 0) return status;
  if (status === -1) throw new RangeError(`voronoi_${name} ran out of memory`);
  if (status === -3) throw new RangeError(`voronoi_${name}: the result would have more than 2**31 - 1 entries`);
  throw new Error(`voronoi_${name} rejected its arguments (status ${status})`);
}

// Copies the checked sites into a block with extraBytes of room after them
// (8-byte aligned) and runs use(exports, n, xs, ys, extra) on it.
export function withSites(points, allowNonFinite, extraBytesFor, use) {
  const exports = loaded();
  const n = checks.sitesCount(points);
  const siteBytes = 8 * Math.ceil(n / 2); // x, then y: each padded to 8 bytes
  const extraBytes = extraBytesFor(n);
  return withBlock(exports, Math.max(8, 2 * siteBytes + extraBytes), (base) => {
    const xs = base;
    const ys = base + siteBytes;
    checks.writeSites(points, floatsAt(exports, xs, n), floatsAt(exports, ys, n), allowNonFinite);
    return use(exports, n, xs, ys, ys + siteBytes);
  });
}

// Interleaves count values of each of the arrays at pointers (views of
// type View over the module's memory) into one new array of type Out.
export function interleave(exports, View, pointers, count, Out = View) {
  const views = pointers.map((p) => new View(exports.memory.buffer, p, count));
  const out = new Out(views.length * count);
  const m = views.length;
  for (let i = 0; i < m; ++i) {
    const v = views[i];
    for (let j = 0; j < count; ++j) out[m * j + i] = v[j];
  }
  return out;
}
