import assert from 'node:assert/strict';
import { test } from 'node:test';

import { cells, Diagram, diagram, init, relax } from '../index.js';

await init();

function randomSites(n, seed, size = 100) {
  let s = seed >>> 0;
  return new Float64Array(2 * n).map(() => {
    s = (Math.imul(s, 1664525) + 1013904223) >>> 0;
    return (s / 2 ** 32) * size;
  });
}

const BOX = [0, 0, 100, 100];
const bits = (a) => Array.from(new Uint32Array(Float32Array.from(a).buffer));

const cross = (ax, ay, bx, by, cx, cy) => (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);

// m against the circle through a, b, c (counter-clockwise): positive
// inside, with the sum of the terms' magnitudes to judge rounding by.
function inCircle(p, a, b, c, m) {
  const [mx, my] = [p[2 * m], p[2 * m + 1]];
  const row = (i) => {
    const dx = p[2 * i] - mx;
    const dy = p[2 * i + 1] - my;
    return [dx, dy, dx * dx + dy * dy];
  };
  const [[ax, ay, aa], [bx, by, bb], [cx, cy, cc]] = [row(a), row(b), row(c)];
  const terms = [aa * (bx * cy - by * cx), bb * (cx * ay - cy * ax), cc * (ax * by - ay * bx)];
  return { value: terms[0] + terms[1] + terms[2], size: terms.reduce((s, t) => s + Math.abs(t), 0) };
}

// The convex hull by the monotone chain, counter-clockwise from the lowest
// site (smallest y, then x), corners only.
function bruteHull(p, sites) {
  const order = sites.slice().sort((a, b) => p[2 * a] - p[2 * b] || p[2 * a + 1] - p[2 * b + 1]);
  const chain = (list) => {
    const out = [];
    for (const i of list) {
      while (out.length >= 2) {
        const [a, b] = [out[out.length - 2], out[out.length - 1]];
        if (cross(p[2 * a], p[2 * a + 1], p[2 * b], p[2 * b + 1], p[2 * i], p[2 * i + 1]) > 0) break;
        out.pop();
      }
      out.push(i);
    }
    return out;
  };
  const hull = [...chain(order).slice(0, -1), ...chain(order.slice().reverse()).slice(0, -1)];
  const lowest = hull.reduce((best, i, k) => {
    const j = hull[best];
    return p[2 * i + 1] < p[2 * j + 1] || (p[2 * i + 1] === p[2 * j + 1] && p[2 * i] < p[2 * j]) ? k : best;
  }, 0);
  return [...hull.slice(lowest), ...hull.slice(0, lowest)];
}

function nearestDistance(p, x, y) {
  let best = Infinity;
  for (let i = 0; i < p.length; i += 2) {
    const d = (x - p[i]) ** 2 + (y - p[i + 1]) ** 2;
    if (d < best) best = d;
  }
  return best;
}

// Twice the signed area of a closed polygon of [x, y] points.
function doubleArea(polygon) {
  let a = 0;
  for (let k = 0; k + 1 < polygon.length; ++k) a += polygon[k][0] * polygon[k + 1][1] - polygon[k + 1][0] * polygon[k][1];
  return a;
}

// Is b next to a in the ring (either way round)?
function adjacent(ring, a, b) {
  const k = ring.indexOf(a);
  if (k < 0) return false;
  return ring[(k + 1) % ring.length] === b || ring[(k + ring.length - 1) % ring.length] === b;
}

const ringOf = ({ offsets, vertices }, i) => Array.from(vertices.subarray(offsets[i], offsets[i + 1]));

for (const seed of [1, 2, 3]) {
  const n = 400;
  const points = randomSites(n, seed);
  const d = diagram(points, BOX);
  const p = d.points;
  const hint = `(seed ${seed})`;

  test(`triangles are counter-clockwise with empty circles and tile the hull ${hint}`, () => {
    const t = d.triangles;
    assert.equal(t.length % 3, 0);
    // A triangulation of n sites in general position, h on the hull.
    assert.equal(t.length / 3, 2 * n - 2 - d.hull.length);
    let area = 0;
    for (let k = 0; k < t.length; k += 3) {
      const [a, b, c] = [t[k], t[k + 1], t[k + 2]];
      const turn = cross(p[2 * a], p[2 * a + 1], p[2 * b], p[2 * b + 1], p[2 * c], p[2 * c + 1]);
      assert.ok(turn > 0, `triangle ${k / 3} (${a}, ${b}, ${c}) is not counter-clockwise`);
      area += turn / 2;
      for (let m = 0; m < n; ++m) {
        if (m === a || m === b || m === c) continue;
        const { value, size } = inCircle(p, a, b, c, m);
        assert.ok(value <= 1e-12 * size, `site ${m} is inside the circle of triangle ${k / 3} (${a}, ${b}, ${c})`);
      }
    }
    const h = d.hull;
    let hullArea = 0;
    for (let k = 1; k + 1 < h.length; ++k) {
      hullArea += cross(p[2 * h[0]], p[2 * h[0] + 1], p[2 * h[k]], p[2 * h[k] + 1], p[2 * h[k + 1]], p[2 * h[k + 1] + 1]) / 2;
    }
    assert.ok(Math.abs(area - hullArea) < 1e-9 * hullArea, `triangles cover ${area}, the hull ${hullArea}`);
  });

  test(`the hull is the sites' convex hull, counter-clockwise from the lowest ${hint}`, () => {
    const sites = Array.from({ length: n }, (_, i) => i);
    assert.deepEqual(Array.from(d.hull), bruteHull(p, sites));
  });

  test(`find gives a nearest site, as brute force does, one query or many ${hint}`, () => {
    const queries = randomSites(3000, seed + 100, 140).map((v) => v - 20); // around the box too
    const found = d.findAll(queries);
    assert.equal(found.length, 3000);
    for (let q = 0; q < 3000; ++q) {
      const [x, y] = [queries[2 * q], queries[2 * q + 1]];
      const i = found[q];
      assert.equal(d.find(x, y), i, `query ${q}: one at a time`);
      assert.ok(i >= 0 && i < n, `query ${q}: site ${i}`);
      assert.equal((x - p[2 * i]) ** 2 + (y - p[2 * i + 1]) ** 2, nearestDistance(p, x, y), `query ${q} (${x}, ${y}) found ${i}`);
    }
    for (let i = 0; i < n; ++i) assert.equal(d.find(p[2 * i], p[2 * i + 1]), i, `site ${i} finds itself`);
  });

  test(`edges and cells make one planar graph: shared vertices, Euler's formula ${hint}`, () => {
    const { vertices: xy, edges: e, cells: c } = d;
    const V = xy.length / 2;
    for (let v = 0; v < xy.length; v += 2) {
      assert.ok(xy[v] >= 0 && xy[v] <= 100 && xy[v + 1] >= 0 && xy[v + 1] <= 100, `vertex ${v / 2} is outside the box`);
    }
    let boundary = 0;
    for (let k = 0; k < e.length; k += 4) {
      const [v1, v2, s1, s2] = [e[k], e[k + 1], e[k + 2], e[k + 3]];
      const at = `edge ${k / 4} (${v1}, ${v2}, sites ${s1}, ${s2})`;
      assert.ok(v1 !== v2 && v1 >= 0 && v2 >= 0 && v1 < V && v2 < V, at);
      assert.ok(s1 >= 0 && (s2 === -1 || s1 < s2) && s2 < n, at);
      assert.ok(adjacent(ringOf(c, s1), v1, v2), `${at}: not a side of cell ${s1}`);
      if (s2 >= 0) assert.ok(adjacent(ringOf(c, s2), v1, v2), `${at}: not a side of cell ${s2}`);
      else boundary += 1;
    }
    const E = e.length / 4;
    // Each edge between two cells is a side of both, each piece of the box of one.
    assert.equal(c.vertices.length, 2 * E - boundary);
    assert.equal(c.offsets.length, n + 1);
    const F = Array.from({ length: n }, (_, i) => c.offsets[i + 1] > c.offsets[i]).filter(Boolean).length;
    assert.equal(F, n);
    // Euler's formula for one connected piece, the outer face not counted.
    assert.equal(V - E + F, 1);
  });

  test(`cell polygons are closed, counter-clockwise, tile the box, with their centroids ${hint}`, () => {
    const polygons = Array.from(d.cellPolygons());
    assert.deepEqual(polygons.map((q) => q.index), Array.from({ length: n }, (_, i) => i));
    const theirCells = cells(points, BOX);
    let total = 0;
    polygons.forEach((polygon, i) => {
      assert.deepEqual(polygon[polygon.length - 1], polygon[0], `cell ${i} is closed`);
      assert.deepEqual(d.cellPolygon(i), Array.from(polygon));
      const area = doubleArea(polygon) / 2;
      assert.ok(area > 0, `cell ${i} is not counter-clockwise`);
      assert.ok(Math.abs(d.areas[i] - area) <= 1e-9 * area, `cell ${i}: area ${d.areas[i]}, its polygon's ${area}`);
      // The same cell as cells() computes it by half-planes, to rounding.
      const other = theirCells[i];
      let otherArea = 0;
      for (let v = 0; v < other.length; v += 2) {
        const w = (v + 2) % other.length;
        otherArea += (other[v] * other[w + 1] - other[w] * other[v + 1]) / 2;
      }
      assert.ok(Math.abs(otherArea - area) <= 1e-9 * 100 * 100, `cell ${i}: area ${area}, cells() gives ${otherArea}`);
      let [cx, cy] = [0, 0];
      for (let k = 0; k + 1 < polygon.length; ++k) {
        const [[x0, y0], [x1, y1]] = [polygon[k], polygon[k + 1]];
        const w = x0 * y1 - x1 * y0;
        cx += (x0 + x1) * w;
        cy += (y0 + y1) * w;
      }
      [cx, cy] = [cx / (6 * area), cy / (6 * area)];
      const [gx, gy] = [d.centroids[2 * i], d.centroids[2 * i + 1]];
      assert.ok(Math.hypot(gx - cx, gy - cy) < 1e-9, `cell ${i}: centroid (${gx}, ${gy}), its polygon's (${cx}, ${cy})`);
      total += d.areas[i];
    });
    assert.ok(Math.abs(total - 100 * 100) < 1e-9, `the cells cover ${total}`);
  });
}

test('find on a grid of sites, where queries tie: a nearest site, by exact distances', () => {
  // Small integers and halves: every distance is exact, and many tie.
  const sites = [];
  for (let y = 0; y < 8; ++y) for (let x = 0; x < 8; ++x) sites.push([4 * x + (y % 2), 4 * y]);
  const d = diagram(sites, [-4, -4, 36, 36]);
  const queries = [];
  for (let y = -8; y <= 40; y += 0.5) for (let x = -8; x <= 40; x += 0.5) queries.push([x, y]);
  const found = d.findAll(queries);
  queries.forEach(([x, y], q) => {
    const [sx, sy] = sites[found[q]];
    assert.equal((x - sx) ** 2 + (y - sy) ** 2, nearestDistance(d.points, x, y), `query (${x}, ${y}) found ${found[q]}`);
  });
});

test('queries keep double precision: either side of a float32 midpoint', () => {
  const ulp = 2 ** -23; // of float32 at 1
  // The sites' midpoint 1 + ulp is a float32: queries just either side of
  // it, rounded to float32, would both land on it and get the same answer.
  const d = diagram([[1, 0], [1 + 2 * ulp, 0], [1, 4 * ulp]], [0, -1, 2, 1]);
  const [below, above] = [1 + ulp - 2 ** -40, 1 + ulp + 2 ** -40];
  assert.deepEqual([d.find(below, 0), d.find(above, 0)], [0, 1]);
  assert.deepEqual(Array.from(d.findAll(new Float64Array([below, 0, above, 0]))), [0, 1]);
  assert.deepEqual(Array.from(d.findAll([[below, 0], [above, 0]])), [0, 1]);
  d.destroy();
});

test('cocircular sites: one vertex where four cells meet, the hull without its sides\' sites', () => {
  const k = 5;
  const sites = [];
  for (let y = 0; y < k; ++y) for (let x = 0; x < k; ++x) sites.push([10 * x + 5, 10 * y + 5]);
  const d = diagram(sites, [0, 0, 50, 50]);
  assert.equal(d.triangles.length / 3, 2 * (k - 1) ** 2);
  assert.deepEqual(Array.from(d.hull), [0, k - 1, k * k - 1, k * (k - 1)]);
  const xy = d.vertices;
  const positions = new Set();
  for (let v = 0; v < xy.length; v += 2) positions.add(`${xy[v]},${xy[v + 1]}`);
  assert.equal(positions.size, xy.length / 2, 'each vertex once');
  // Inner grid corners (k - 1)^2, sides' crossings 4 (k - 1), the box's 4.
  assert.equal(xy.length / 2, (k - 1) ** 2 + 4 * (k - 1) + 4);
  for (const q of d.cellPolygons()) assert.equal(q.length, 5, `cell ${q.index} is a square`);
  const e = d.edges;
  for (let j = 0; j < e.length; j += 4) assert.notEqual(e[j], e[j + 1], `edge ${j / 4} has no length`);
});

test('the same diagram at every float scale', () => {
  const points = Float64Array.from(Float32Array.from(randomSites(300, 11)));
  const queries = randomSites(500, 12);
  const base = diagram(points, BOX);
  const triples = (d) => {
    const t = d.triangles;
    const out = [];
    // Each triangle from its smallest corner, keeping the turn.
    for (let k = 0; k < t.length; k += 3) {
      const c = [t[k], t[k + 1], t[k + 2]];
      const r = c.indexOf(Math.min(...c));
      out.push([c[r], c[(r + 1) % 3], c[(r + 2) % 3]].join());
    }
    return out.sort();
  };
  // Powers of two that keep every site a normal float: the scaled sites
  // are exactly the sites, scaled.
  for (const scale of [2 ** -90, 2 ** -60, 2 ** 60, 2 ** 100]) {
    const d = diagram(points.map((v) => v * scale), BOX.map((v) => v * scale));
    const at = `scale 2^${Math.log2(scale)}`;
    assert.deepEqual(triples(d), triples(base), `${at}: triangles`);
    assert.deepEqual(d.hull, base.hull, `${at}: hull`);
    assert.deepEqual(d.findAll(queries.map((v) => v * scale)), base.findAll(queries), `${at}: find`);
    const total = d.areas.reduce((a, b) => a + b) / (scale * scale);
    assert.ok(Math.abs(total - 100 * 100) < 1e-6, `${at}: the cells cover ${total} (scaled back)`);
    d.destroy();
  }
  base.destroy();
});

test('few sites, repeated sites and non-finite sites', () => {
  const empty = diagram([], BOX);
  assert.deepEqual([empty.triangles.length, empty.hull.length, empty.areas.length], [0, 0, 0]);
  assert.equal(empty.find(1, 1), -1);
  assert.deepEqual(Array.from(empty.findAll([[1, 1]])), [-1]);
  assert.deepEqual(Array.from(empty.cellPolygons()), []);

  const one = diagram([[5, 5]], BOX);
  assert.deepEqual(Array.from(one.hull), [0]);
  assert.equal(one.triangles.length, 0);
  const square = one.cellPolygon(0);
  assert.equal(square.length, 5);
  assert.equal(doubleArea(square), 2 * 100 * 100);
  assert.equal(one.areas[0], 100 * 100);
  assert.equal(one.find(-1e9, 1e9), 0);

  const line = diagram([[3, 3], [1, 1], [4, 4], [2, 2]], BOX);
  assert.equal(line.triangles.length, 0);
  assert.deepEqual(Array.from(line.hull), [1, 2]);
  assert.ok(Math.abs(line.areas.reduce((a, b) => a + b) - 100 * 100) < 1e-9);

  const repeated = [[10, 10], [10, 10], [50, 50], [90, 20]];
  const withNaN = [[10, 10], [NaN, 50], [50, 50], [90, 20]];
  assert.throws(() => diagram(withNaN, BOX), (e) => e instanceof RangeError && /points\[1\] x/.test(e.message));
  for (const [name, sites] of [['a later copy', repeated], ['a NaN site', withNaN]]) {
    const d = diagram(sites, BOX, { allowNonFinite: true });
    assert.equal(d.cellPolygon(1), null, `${name} has no cell`);
    assert.equal(d.areas[1], 0, name);
    assert.ok(Number.isNaN(d.centroids[2]) && Number.isNaN(d.centroids[3]), name);
    assert.ok(!d.triangles.includes(1) && !d.hull.includes(1), `${name} is in no triangle and not on the hull`);
    assert.equal(d.triangles.length, 3, name);
    assert.ok(!d.findAll(randomSites(500, 9)).includes(1), `${name} is never found`);
    assert.equal(d.find(10, 10), 0, name);
    assert.equal(d.find(NaN, 10), -1, `${name}: a NaN query`);
  }
});

test('update() sweeps again: this.points changed in place, or new sites', () => {
  const points = randomSites(50, 4);
  const d = diagram(points, BOX);
  const before = d.vertices;
  d.points[0] = 1.5;
  d.points[1] = 98.25;
  assert.equal(d.update(), d);
  const moved = points.slice();
  [moved[0], moved[1]] = [1.5, 98.25];
  const fresh = diagram(moved, BOX);
  for (const key of ['vertices', 'edges', 'triangles', 'hull', 'areas']) assert.deepEqual(d[key], fresh[key], key);
  assert.notDeepEqual(d.vertices, before);

  d.update([[1, 1], [2, 3]]);
  assert.equal(d.points.length, 4);
  assert.equal(d.cells.offsets.length, 3);
  assert.equal(Array.from(d.cellPolygons()).length, 2);
  // A failed update leaves the diagram as it was.
  const kept = d.vertices;
  assert.throws(() => d.update([[1, NaN]]), RangeError);
  assert.equal(d.vertices, kept);
  assert.deepEqual(Array.from(d.points), [1, 1, 2, 3]);
  fresh.destroy();
  d.destroy();
});

test('relax() moves each site with a cell to its centroid; the diagram\'s relax() is the same', () => {
  const points = randomSites(200, 5);
  const d = diagram(points, BOX);
  assert.deepEqual(bits(relax(points, BOX, 0)), bits(d.points));
  const once = relax(points, BOX);
  assert.ok(once instanceof Float64Array && once.length === points.length);
  assert.deepEqual(bits(once), bits(d.centroids), 'one step: the centroids rounded to float32');
  const thrice = relax(points, BOX, 3);
  assert.equal(d.relax(3), d);
  assert.deepEqual(bits(d.points), bits(thrice));
  assert.ok(thrice.every((v) => v >= 0 && v <= 100));
  assert.notDeepEqual(bits(thrice), bits(once));
  d.destroy();

  // Sites without a cell stay where they are: the later copy of a repeated
  // site (until its first copy has moved away) and a NaN site.
  const sites = [[10, 10], [10, 10], [NaN, 5], [50, 50], [90, 20]];
  const out = relax(sites, BOX, 1, { allowNonFinite: true });
  assert.deepEqual(Array.from(out.subarray(2, 6)), [10, 10, NaN, 5]);
  assert.notDeepEqual(Array.from(out.subarray(0, 2)), [10, 10]);
  const twice = relax(sites, BOX, 2, { allowNonFinite: true });
  assert.notDeepEqual(Array.from(twice.subarray(2, 4)), [10, 10], 'no longer a copy, it has a cell of its own');
  assert.deepEqual(Array.from(twice.subarray(4, 6)), [NaN, 5]);
  const same = diagram(sites, BOX, { allowNonFinite: true }).relax(2);
  assert.deepEqual(bits(same.points), bits(twice));
  same.destroy();
});

test('destroy() frees the diagram: later calls throw, destroying twice is harmless', () => {
  const d = new Diagram(randomSites(20, 6), BOX);
  const points = d.points;
  d.destroy();
  d.destroy();
  for (const [name, call] of [
    ['vertices', () => d.vertices], ['edges', () => d.edges], ['cells', () => d.cells], ['triangles', () => d.triangles],
    ['hull', () => d.hull], ['centroids', () => d.centroids], ['areas', () => d.areas], ['cellPolygon', () => d.cellPolygon(0)],
    ['cellPolygons', () => d.cellPolygons().next()], ['find', () => d.find(1, 1)], ['findAll', () => d.findAll([[1, 1]])],
    ['update', () => d.update()], ['relax', () => d.relax()],
  ]) {
    assert.throws(call, /destroyed/, name);
  }
  assert.equal(d.points, points);
  assert.deepEqual(d.box, BOX);
});

const sample = diagram([[10, 10], [50, 50], [90, 20]], BOX);
const badCalls = [
  ['a box out of order', () => diagram([[1, 1]], [10, 0, 0, 10]), RangeError],
  ['a box that is not finite', () => diagram([[1, 1]], [0, 0, Infinity, 10]), RangeError],
  ['a minDistance where the options go', () => diagram([[1, 1]], BOX, 0), TypeError],
  ['points not pairs', () => diagram([1, 2], BOX), TypeError],
  ['a negative cell index', () => sample.cellPolygon(-1), RangeError],
  ['a cell index past the last site', () => sample.cellPolygon(3), RangeError],
  ['a fractional cell index', () => sample.cellPolygon(0.5), RangeError],
  ['a cell index as a string', () => sample.cellPolygon('0'), TypeError],
  ['find of a string', () => sample.find('1', 2), TypeError],
  ['find without y', () => sample.find(1), TypeError],
  ['findAll of an odd-length array', () => sample.findAll(new Float64Array(3)), RangeError],
  ['negative iterations', () => relax([[1, 1]], BOX, -1), RangeError],
  ['fractional iterations', () => sample.relax(1.5), RangeError],
  ['iterations as a string', () => relax([[1, 1]], BOX, '2'), TypeError],
];
for (const [name, call, type] of badCalls) {
  test(`refuses ${name}`, () => assert.throws(call, type));
}
