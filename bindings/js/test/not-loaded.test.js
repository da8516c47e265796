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

test('init() reports a missing module file', async () => {
  // Fresh module instance: the first init() above already succeeded, so a
  // missing file is loaded through a new import of the loader.
  const { load } = await import('../lib/module.js?missing');
  await assert.rejects(load('/nonexistent/voronoi.wasm'), /ENOENT/);
});
