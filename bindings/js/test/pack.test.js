import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { test } from 'node:test';

test('npm pack ships the module, the wrapper, its types and the licence, and nothing else', () => {
  const dir = fileURLToPath(new URL('..', import.meta.url));
  const out = execFileSync('npm', ['pack', '--dry-run', '--json', '--ignore-scripts'], { cwd: dir, encoding: 'utf8' });
  const [info] = JSON.parse(out);
  const files = info.files.map((f) => f.path).sort();
  assert.deepEqual(files, ['LICENSE', 'README.md', 'index.d.ts', 'index.js', 'lib/bounds.js', 'lib/calls.js', 'lib/checks.js', 'lib/diagram.js', 'lib/module.js', 'package.json', 'ready.d.ts', 'ready.js', 'voronoi.wasm']);
  const wasm = info.files.find((f) => f.path === 'voronoi.wasm');
  assert.ok(wasm.size > 1000, `voronoi.wasm has ${wasm.size} bytes`);
});

test('the packed tarball installs into a new project and computes a diagram there', () => {
  const dir = fileURLToPath(new URL('..', import.meta.url));
  const scratch = mkdtempSync(join(tmpdir(), 'voronoi-npm-'));
  try {
    const [info] = JSON.parse(execFileSync('npm', ['pack', '--json', '--ignore-scripts', '--pack-destination', scratch], { cwd: dir, encoding: 'utf8' }));
    const project = join(scratch, 'project');
    mkdirSync(project);
    writeFileSync(join(project, 'package.json'), JSON.stringify({ name: 'uses-voronoi', version: '0.0.0', private: true, type: 'module' }));
    // The package has no dependencies, so the install needs no network.
    execFileSync('npm', ['install', '--offline', '--no-audit', '--no-fund', '--ignore-scripts', join(scratch, info.filename)], { cwd: project, encoding: 'utf8' });
    writeFileSync(join(project, 'main.js'), [
      "import { segments } from 'voronoi/ready';",
      'const s = segments([[0, 0], [4, 0], [2, 3]], [-10, -10, 10, 10]);',
      'console.log(s.length);',
    ].join('\n'));
    const out = execFileSync(process.execPath, ['main.js'], { cwd: project, encoding: 'utf8' });
    assert.equal(out.trim(), '12'); // three segments of four values
  } finally {
    rmSync(scratch, { recursive: true, force: true });
  }
});
