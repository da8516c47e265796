// Compiled (never run) by types.test.js: what the declarations must accept
// and refuse.
import { cells, edges, init, MAX_SITES, neighbours, segments, type Box, type Points } from '../index.js';
import { segments as loadedSegments } from 'voronoi/ready';

await init();
await init(new URL('file:///voronoi.wasm'));
await init(new Uint8Array(0));
const box: Box = [0, 0, 10, 10];
const pairs: Points = [[1, 2], [3, 4]];
const lists: number[][] = [[1, 2], [3, 4]];
segments(lists, box);
const a: Float32Array = segments(pairs, box);
const b: Float32Array = segments(new Float64Array(4), [0, 0, 1, 1], 0.5);
const c: Float32Array = segments(new Float32Array(4), box, 0, { allowNonFinite: true });
const n: number = MAX_SITES + a.length + b.length + c.length + loadedSegments(pairs, box).length;

// @ts-expect-error: the box is four numbers
segments(pairs, [0, 0, 10]);
// @ts-expect-error: pairs, not a flat array of numbers
segments([1, 2, 3, 4], box);
// @ts-expect-error: minDistance is a number
segments(pairs, box, '1');
// @ts-expect-error: allowNonFinite is a boolean
segments(pairs, box, 0, { allowNonFinite: 1 });
// @ts-expect-error: the result is float32
const d: Float64Array = segments(pairs, box);
const e: Int32Array = edges(pairs, box).ridgePoints;
const list: Float64Array[] = cells(pairs, box);
const csr: Int32Array = cells(pairs, box, 0, { csr: true }).offsets;
const near: Int32Array[] = neighbours(pairs);
const nearCsr: Int32Array = neighbours(pairs, 0, { csr: true }).indptr;
// @ts-expect-error: neighbours take no box
neighbours(pairs, box);
// @ts-expect-error: the list form has no offsets
cells(pairs, box).offsets;
export { n, d, e, list, csr, near, nearCsr };
