// The package's Diagram against d3-delaunay's Delaunay and Voronoi in node,
// on the same float32 sites: building the diagram, reading every cell's
// polygon, nearest-site queries (one at a time and, for the module, in one
// call) and one Lloyd step. Prints a Markdown table of medians, in ms.
//
//   node diagram.mjs [--sizes 1000,...] [--dists uniform,...]
import { performance } from 'node:perf_hooks';

import { Delaunay } from 'd3-delaunay';

import { diagram, init, relax } from '../../bindings/js/index.js';
import { randomSites } from '../../examples/web/random-sites.js';

const options = { sizes: '1000,10000,100000,1000000', dists: 'uniform,clusters' };
for (let args = process.argv.slice(2); args.length > 0;) {
  const name = args.shift().replace(/^--/, '');
  if (!(name in options) || args.length === 0) {
    console.error('usage: diagram.mjs [--sizes 1000,...] [--dists uniform,clusters,grid]');
    process.exit(2);
  }
  options[name] = args.shift();
}

const BOX = [0, 0, 1000, 1000];
const repeatsFor = (n) => (n <= 1000 ? 21 : n <= 10000 ? 11 : n <= 100000 ? 5 : 3);
const median = (v) => v.slice().sort((a, b) => a - b)[v.length >> 1];

function time(run) {
  const start = performance.now();
  const value = run();
  return [performance.now() - start, value];
}

// Sums every polygon's coordinates, so that nothing is skipped.
function readPolygons(polygons) {
  let sum = 0;
  for (const polygon of polygons) for (const [x, y] of polygon) sum += x - y;
  return sum;
}

await init();
console.log('| sites | kind | build: module | build: d3 | polygons: module | polygons: d3 | find one by one: module | find one by one: d3 | findAll: module | Lloyd step: relax() |');
console.log('|---:|---|---:|---:|---:|---:|---:|---:|---:|---:|');
for (const dist of options.dists.split(',')) {
  for (const n of options.sizes.split(',').map(Number)) {
    const points = Float64Array.from(Float32Array.from(randomSites(dist, n, 31 + n)));
    const queries = randomSites('uniform', n, 7 + n);
    const t = { build: [], d3Build: [], polygons: [], d3Polygons: [], find: [], d3Find: [], findAll: [], relax: [] };
    for (let r = 0; r < repeatsFor(n); ++r) {
      const [build, d] = time(() => {
        const made = diagram(points, BOX);
        void [made.vertices, made.cells];
        return made;
      });
      t.build.push(build);
      t.polygons.push(time(() => readPolygons(d.cellPolygons()))[0]);
      t.find.push(time(() => {
        let s = 0;
        for (let q = 0; q < n; ++q) s += d.find(queries[2 * q], queries[2 * q + 1]);
        return s;
      })[0]);
      t.findAll.push(time(() => d.findAll(queries))[0]);
      d.destroy();
      t.relax.push(time(() => relax(points, BOX))[0]);

      const [d3Build, voronoi] = time(() => new Delaunay(points).voronoi(BOX));
      t.d3Build.push(d3Build);
      t.d3Polygons.push(time(() => readPolygons(voronoi.cellPolygons()))[0]);
      t.d3Find.push(time(() => {
        let s = 0;
        let hint = 0;
        for (let q = 0; q < n; ++q) s += (hint = voronoi.delaunay.find(queries[2 * q], queries[2 * q + 1], hint));
        return s;
      })[0]);
    }
    const m = Object.fromEntries(Object.entries(t).map(([k, v]) => [k, median(v).toFixed(2)]));
    console.log(`| ${n} | ${dist} | ${m.build} | ${m.d3Build} | ${m.polygons} | ${m.d3Polygons} | ${m.find} | ${m.d3Find} | ${m.findAll} | ${m.relax} |`);
  }
}
