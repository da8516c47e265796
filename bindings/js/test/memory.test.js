// A file of its own, so that the module's memory starts small here: a
// leaked block per call would make it grow.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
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
  // A diagram of 5000 sites holds about 0.7 MB: 40 left behind need 28 MB more.
  for (let i = 0; i < 40; ++i) use();
  assert.equal(memory.buffer.byteLength, size);
});

test('diagrams dropped without destroy() are freed when they are collected', () => {
  // In a process of its own, where gc() may be called.
  const script = `
    import { diagram, init } from ${JSON.stringify(new URL('../index.js', import.meta.url).href)};
    import { loaded } from ${JSON.stringify(new URL('../lib/module.js', import.meta.url).href)};
    await init();
    const points = new Float64Array(10000).map((_, i) => ((i * 7919) % 10007) / 1000.7);
    diagram(points, [0, 0, 10, 10]).destroy();
    const size = loaded().memory.buffer.byteLength;
    for (let i = 0; i < 200; ++i) {
      void diagram(points, [0, 0, 10, 10]).vertices;
      if (i % 10 === 9) {
        globalThis.gc();
        await new Promise((done) => setTimeout(done, 1));
      }
    }
    console.log(loaded().memory.buffer.byteLength - size);`;
  const r = spawnSync(process.execPath, ['--expose-gc', '--input-type=module', '-e', script], { encoding: 'utf8' });
  assert.equal(r.status, 0, r.stderr);
  // 200 diagrams of 5000 sites kept would need some 140 MB more.
  const grown = Number(r.stdout.trim());
  assert.ok(grown < 64 * 2 ** 20, `the module's memory grew by ${grown} bytes`);
});
