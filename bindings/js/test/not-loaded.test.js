// A file of its own: node --test runs each file in a fresh process, where
// the module is not loaded yet.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { init, segments } from '../index.js';

test('calls before init() say what to do; init() is idempotent', async () => {
  assert.throws(() => segments([[0, 0], [1, 1]], [0, 0, 2, 2]), /await init\(\) first/);
  await Promise.all([init(), init()]);
  await init();
  assert.equal(segments([[0, 0], [1, 1]], [0, 0, 2, 2]).length % 4, 0);
});

test('a failed load reports its cause and may be retried', async () => {
  // A fresh copy of the loader: the one above has loaded already.
  const { load, loaded } = await import('../lib/module.js?missing');
  await assert.rejects(load('/nonexistent/voronoi.wasm'), /ENOENT/);
  await assert.rejects(load(new Uint8Array([0, 97, 115, 109, 1, 0, 0])), WebAssembly.CompileError);
  assert.throws(() => loaded(), /await init\(\) first/);
  const [first, second] = await Promise.all([load(), load()]);
  assert.equal(first, second);
  assert.equal(typeof loaded().voronoi, 'function');
});
