import assert from 'node:assert/strict';
import { test } from 'node:test';

test('voronoi/ready is usable as soon as it is imported', async () => {
  // Through the package's own name, as a user imports it.
  const { segments } = await import('voronoi/ready');
  assert.equal(segments([[0, 0], [4, 0], [2, 3]], [-10, -10, 10, 10]).length, 12);
});
