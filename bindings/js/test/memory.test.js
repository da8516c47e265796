// A file of its own, so that the module's memory starts small here: a
// leaked block per call would make it grow.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { diagram, init, relax, segments } from '../index.js';
import { loaded } from '../lib/module.js';

await init();

function randomSites(n, seed) {
  let s = seed >>> 0;
  return new Float64Array(2 * n).map(() => {
    s = (Math.imul(s, 1664525) + 1013904223) >>> 0;
    return (s / 2 ** 32) * 10;
  });
}

test('no call leaks the module\'s memory, whether it succeeds or throws', () => {
  const good = randomSites(5000, 7);
  const bad = good.slice();
  bad[bad.length - 1] = NaN; // found after the sites are copied in
  const box = [0, 0, 10, 10];
  segments(good, box);
  const memory = loaded().memory;
  const size = memory.buffer.byteLength;
  for (let i = 0; i < 60; ++i) {
    segments(good, box);
    assert.throws(() => segments(bad, box), RangeError);
  }
  // 120 leaked blocks of 360 kB would need 43 MB more.
  assert.equal(memory.buffer.byteLength, size);
});

test('a destroyed diagram leaves nothing behind, nor do its reads or failed calls', () => {
  const good = randomSites(5000, 8);
  const bad = good.slice();
  bad[bad.length - 1] = NaN;
  const box = [0, 0, 10, 10];
  const use = () => {
    const d = diagram(good, box);
    void [d.vertices, d.edges, d.cells, d.triangles, d.hull, d.centroids, d.cellPolygon(0)];
    d.find(5, 5);
    d.findAll(good);
    d.update().relax();
    assert.throws(() => d.update(bad), RangeError);
    d.destroy();
    relax(good, box);
    assert.throws(() => diagram(bad, box), RangeError);
  };
  use();
  const memory = loaded().memory;
  const size = memory.buffer.byteLength;
  // A diagram of 5000 sites holds about 1.5 MB: 40 left behind need 60 MB more.
  for (let i = 0; i < 40; ++i) use();
  assert.equal(memory.buffer.byteLength, size);
});
