// Compiled (never run) by types.test.js: what the declarations must accept
// and refuse.
import { cells, Diagram, diagram, edges, init, MAX_SITES, neighbours, relax, segments, type Box, type Points } from '../index.js';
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
const graph: Diagram = diagram(pairs, box);
const also: Diagram = new Diagram(new Float64Array(4), box, { allowNonFinite: true });
const corners: Float64Array = graph.vertices;
const rings: Int32Array = graph.cells.vertices;
const nearest: number = graph.find(1, 2) + graph.findAll(pairs)[0] + graph.triangles[0] + graph.hull[0] + graph.edges[0];
const polygon: Array<[number, number]> | null = graph.cellPolygon(0);
for (const p of graph.cellPolygons()) {
  const at: number = p.index + p[0][0];
  void at;
}
const relaxed: Float64Array = relax(pairs, box, 3);
graph.update(relaxed).relax(2).update();
const area: number = graph.areas[0] + graph.centroids[0];
graph.destroy();
// @ts-expect-error: the diagram's arrays are read-only
graph.vertices = new Float64Array(0);
// @ts-expect-error: a diagram needs its box
diagram(pairs);
// @ts-expect-error: find takes two numbers
graph.find([1, 2]);
// @ts-expect-error: the diagram takes no minDistance
diagram(pairs, box, 0);
export { n, d, e, list, csr, near, nearCsr, also, corners, rings, nearest, polygon, area };
