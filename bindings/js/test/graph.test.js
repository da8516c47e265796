import assert from 'node:assert/strict';
import { test } from 'node:test';

import { cells, edges, init, neighbours, segments } from '../index.js';

await init();

function randomSites(n, seed) {
  let s = seed >>> 0;
  return new Float64Array(2 * n).map(() => {
    s = (Math.imul(s, 1664525) + 1013904223) >>> 0;
    return (s / 2 ** 32) * 100;
  });
}

const BOX = [0, 0, 100, 100];
const bits = (a) => Array.from(new Uint32Array(a.buffer, a.byteOffset, a.length));
// Twice the signed area of a polygon of x, y pairs.
function doubleArea(p) {
  let a = 0;
  for (let i = 0; i < p.length; i += 2) {
    const j = (i + 2) % p.length;
    a += p[i] * p[j + 1] - p[j] * p[i + 1];
  }
  return a;
}

const SEEDS = [1, 2, 3];
for (const seed of SEEDS) {
  const points = randomSites(300, seed);
  const n = 300;

  test(`edges are segments() with their sites, which are neighbours (seed ${seed})`, () => {
    const { segments: s, ridgePoints } = edges(points, BOX);
    assert.deepEqual(bits(s), bits(segments(points, BOX)));
    assert.equal(ridgePoints.length, s.length / 2);
    const near = neighbours(points);
    for (let j = 0; j < ridgePoints.length; j += 2) {
      const [a, b] = [ridgePoints[j], ridgePoints[j + 1]];
      assert.ok(a >= 0 && b < n && a !== b, `segment ${j / 2}: sites ${a}, ${b}`);
      // The lower site (smaller y, then x) first.
      const [ya, yb] = [Math.fround(points[2 * a + 1]), Math.fround(points[2 * b + 1])];
      assert.ok(ya < yb || (ya === yb && Math.fround(points[2 * a]) <= Math.fround(points[2 * b])));
      assert.ok(near[a].includes(b), `segment ${j / 2}: ${b} is not a neighbour of ${a}`);
    }
  });

  test(`cells are convex, counter-clockwise, contain their sites and tile the box (seed ${seed})`, () => {
    const list = cells(points, BOX);
    assert.equal(list.length, n);
    let area = 0;
    list.forEach((cell, i) => {
      assert.ok(cell.length >= 6 && cell.length % 2 === 0, `cell ${i} has ${cell.length / 2} vertices`);
      const x = Math.fround(points[2 * i]);
      const y = Math.fround(points[2 * i + 1]);
      for (let v = 0; v < cell.length; v += 2) {
        const w = (v + 2) % cell.length;
        // The site is left of (or on) every edge of its cell.
        const cross = (cell[w] - cell[v]) * (y - cell[v + 1]) - (cell[w + 1] - cell[v + 1]) * (x - cell[v]);
        assert.ok(cross >= -1e-9, `cell ${i}: site right of edge ${v / 2}`);
      }
      area += doubleArea(cell) / 2;
    });
    assert.ok(Math.abs(area - 100 * 100) < 1e-6, `cells cover ${area}`);
    const { offsets, vertices } = cells(points, BOX, 0, { csr: true });
    assert.equal(offsets.length, n + 1);
    assert.deepEqual(Array.from(vertices), list.flatMap((c) => Array.from(c)));
  });

  test(`neighbours are sorted, each once, symmetric; csr is the same (seed ${seed})`, () => {
    const list = neighbours(points);
    list.forEach((near, i) => {
      for (let k = 0; k < near.length; ++k) {
        if (k > 0) assert.ok(near[k - 1] < near[k], `site ${i}: not sorted`);
        assert.ok(list[near[k]].includes(i), `${near[k]} lacks ${i}`);
      }
    });
    const { indptr, indices } = neighbours(points, 0, { csr: true });
    assert.deepEqual(Array.from(indices), list.flatMap((l) => Array.from(l)));
    assert.equal(indptr[n], indices.length);
  });
}

test('repeated, far-apart and too-close sites', () => {
  const points = [[10, 10], [10, 10], [50, 50], [90, 20]];
  const list = cells(points, BOX);
  assert.equal(list[1].length, 0, 'a later copy has no cell');
  assert.deepEqual(Array.from(neighbours(points)[1]), []);
  assert.ok(Array.from(edges(points, BOX).ridgePoints).every((s) => s !== 1), 'named by its first copy');
  // Closer than minDistance: the pair loses its edge and its adjacency.
  const near = [[10, 10], [11, 10], [50, 60]];
  assert.ok(!neighbours(near, 2)[0].includes(1));
  assert.ok(neighbours(near, 0)[0].includes(1));
});

test('fewer than two sites', () => {
  assert.deepEqual(edges([], BOX), { segments: new Float32Array(0), ridgePoints: new Int32Array(0) });
  assert.deepEqual(cells([], BOX), []);
  const [only] = cells([[5, 5]], BOX);
  assert.equal(only.length, 8);
  assert.equal(doubleArea(only), 2 * 100 * 100); // the whole box, counter-clockwise
  assert.deepEqual(neighbours([[5, 5]]).map((a) => a.length), [0]);
});

test('non-finite sites: refused, or with allowNonFinite left without a cell', () => {
  const points = [[10, 10], [NaN, 50], [50, 50], [90, 20]];
  for (const call of [() => edges(points, BOX), () => cells(points, BOX), () => neighbours(points)]) {
    assert.throws(call, (e) => e instanceof RangeError && /points\[1\] x/.test(e.message));
  }
  const list = cells(points, BOX, 0, { allowNonFinite: true });
  assert.equal(list[1].length, 0);
  assert.equal(neighbours(points, 0, { allowNonFinite: true })[1].length, 0);
});

const badCalls = [
  ['edges: a box out of order', () => edges([[1, 1]], [10, 0, 0, 10]), RangeError],
  ['cells: csr not a boolean', () => cells([[1, 1]], BOX, 0, { csr: 'yes' }), TypeError],
  ['cells: minDistance NaN', () => cells([[1, 1]], BOX, NaN), RangeError],
  ['neighbours: a box where minDistance goes', () => neighbours([[1, 1]], BOX), TypeError],
  ['neighbours: points not pairs', () => neighbours([1, 2]), TypeError],
];
for (const [name, call, type] of badCalls) {
  test(`refuses ${name}`, () => assert.throws(call, type));
}
