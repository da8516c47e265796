import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { test } from 'node:test';

test('npm pack ships the module, the wrapper, its types and the licence, and nothing else', () => {
  const dir = fileURLToPath(new URL('..', import.meta.url));
  const out = execFileSync('npm', ['pack', '--dry-run', '--json', '--ignore-scripts'], { cwd: dir, encoding: 'utf8' });
  const [info] = JSON.parse(out);
  const files = info.files.map((f) => f.path).sort();
  assert.deepEqual(files, ['LICENSE', 'README.md', 'index.d.ts', 'index.js', 'lib/checks.js', 'lib/module.js', 'package.json', 'ready.d.ts', 'ready.js', 'voronoi.wasm']);
  const wasm = info.files.find((f) => f.path === 'voronoi.wasm');
  assert.ok(wasm.size > 1000, `voronoi.wasm has ${wasm.size} bytes`);
});
