// The WebAssembly module against d3-delaunay in node, with the native
// library on the same inputs for scale:
//
//   node run.mjs --native PATH [--sizes 1000,...] [--dists uniform,...] [--out DIR] [--work DIR]
//
// Every input is made once (examples/web/random-sites.js, rounded to
// float32 so that all three get the same values) and timed in one process
// for the module and d3, alternating call by call; the native library runs
// on the same sites from a file. The module must give the native library's
// count and output hash on every input. Writes OUT/wasm.tsv, wasm.md and
// wasm.svg.
import { spawnSync } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { cpus, totalmem } from 'node:os';
import { join } from 'node:path';
import { performance } from 'node:perf_hooks';

import { Delaunay } from 'd3-delaunay';

import { init, segments } from '../../bindings/js/index.js';
import { randomSites } from '../../examples/web/random-sites.js';
import { hash } from '../../tests/golden/check_wasm.mjs';
import { writeReport } from './report.mjs';

const options = { sizes: '1000,10000,100000,1000000', dists: 'uniform,clusters,grid', native: '', out: 'bench/results', work: 'build/bench-wasm' };
for (let args = process.argv.slice(2); args.length > 0;) {
  const name = args.shift().replace(/^--/, '');
  if (!(name in options) || args.length === 0) {
    console.error('usage: run.mjs --native PATH [--sizes 1000,...] [--dists uniform,clusters,grid] [--out DIR] [--work DIR]');
    process.exit(2);
  }
  options[name] = args.shift();
}
if (!options.native) {
  console.error('run.mjs: --native PATH (build/default/bench/time_sites) is needed');
  process.exit(2);
}

const BOX = [0, 0, 1000, 1000];
const repeatsFor = (n) => (n <= 1000 ? 31 : n <= 10000 ? 15 : n <= 100000 ? 7 : 3);
const median = (v) => v.slice().sort((a, b) => a - b)[v.length >> 1];

function runWasm(points) {
  const start = performance.now();
  const s = segments(points, BOX);
  return { ms: performance.now() - start, result: s };
}

// d3 as a user would: the diagram, then every cell's edges read.
function runD3(points) {
  const start = performance.now();
  const voronoi = new Delaunay(points).voronoi(BOX);
  let edges = 0;
  let sum = 0;
  const n = points.length / 2;
  for (let i = 0; i < n; ++i) {
    const polygon = voronoi.cellPolygon(i);
    if (polygon === null) continue;
    for (let j = 1; j < polygon.length; ++j) {
      sum += polygon[j][0] - polygon[j - 1][1];
      edges += 1;
    }
  }
  return { ms: performance.now() - start, edges, sum };
}

function runNative(file, repeats) {
  const r = spawnSync(options.native, [file, String(repeats), ...BOX.map(String)], { encoding: 'utf8' });
  if (r.status !== 0) throw new Error(`${options.native} failed: ${r.stderr}`);
  const [n, k, ns, h] = r.stdout.trim().split(/\s+/);
  return { n: Number(n), count: Number(k), ms: Number(ns) / 1e6, hash: h };
}

await init();
mkdirSync(options.work, { recursive: true });
mkdirSync(options.out, { recursive: true });
const rows = [];
for (const dist of options.dists.split(',')) {
  for (const n of options.sizes.split(',').map(Number)) {
    const sites32 = Float32Array.from(randomSites(dist, n, 17 + n));
    const points = Float64Array.from(sites32);
    const file = join(options.work, `${dist}-${n}.f32`);
    writeFileSync(file, new Uint8Array(sites32.buffer));
    const repeats = repeatsFor(n);
    runWasm(points);
    runD3(points);
    const wasm = [];
    const d3 = [];
    let last;
    let d3Edges = 0;
    for (let r = 0; r < repeats; ++r) {
      last = runWasm(points);
      wasm.push(last.ms);
      const d = runD3(points);
      d3.push(d.ms);
      d3Edges = d.edges;
    }
    const native = runNative(file, repeats);
    const wasmHash = hash(new Uint32Array(last.result.buffer), false).toString(16).padStart(16, '0');
    const sameBits = native.count === last.result.length / 4 && native.hash === wasmHash;
    const row = { dist, n, repeats, wasmMs: median(wasm), d3Ms: median(d3), nativeMs: native.ms, segments: native.count, d3Edges, sameBits };
    rows.push(row);
    console.log([dist, n, row.wasmMs.toFixed(2), row.d3Ms.toFixed(2), row.nativeMs.toFixed(2), sameBits ? 'same bits' : 'BITS DIFFER'].join('\t'));
  }
}

const machine = {
  cpu: cpus()[0]?.model ?? 'unknown',
  cores: cpus().length,
  memoryGiB: (totalmem() / 2 ** 30).toFixed(1),
  node: process.version,
  emcc: `emcc ${/\d+\.\d+\.\d+/.exec(spawnSync('emcc', ['--version'], { encoding: 'utf8' }).stdout ?? '')?.[0] ?? 'unknown'}`,
  commit: (spawnSync('git', ['rev-parse', '--short', 'HEAD'], { encoding: 'utf8' }).stdout ?? '').trim() || 'unknown',
  date: new Date().toISOString().replace(/:\d\d\.\d+Z$/, ' UTC').replace('T', ' '),
  d3: JSON.parse(readFileSync(new URL('./node_modules/d3-delaunay/package.json', import.meta.url), 'utf8')).version,
};
writeReport(options.out, rows, machine);
if (rows.some((r) => !r.sameBits)) {
  console.error('the module and the native library differ on some input');
  process.exitCode = 1;
}
