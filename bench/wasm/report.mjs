// The WebAssembly comparison's results: a TSV, a Markdown table and an SVG
// plot of the time per site against the number of sites.
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';

const IMPLEMENTATIONS = [
  ['wasmMs', 'voronoi (wasm, node)', '#1f5fa8'],
  ['d3Ms', 'd3-delaunay (node)', '#d35400'],
  ['nativeMs', 'voronoi (native)', '#27ae60'],
];
const DASHES = { uniform: '', clusters: '6 4', grid: '2 3' };
const perSite = (ms, n) => (ms * 1e6) / n;
const fmt = (v, digits = 0) => v.toLocaleString('en', { minimumFractionDigits: digits, maximumFractionDigits: digits });
const power = (n) => `10${['⁰', '¹', '²', '³', '⁴', '⁵', '⁶', '⁷'][Math.round(Math.log10(n))] ?? `^${Math.log10(n)}`}`;

function table(rows) {
  const lines = [
    '| sites | n | wasm ms | d3-delaunay ms | native ms | wasm ns/site | d3 ÷ wasm | wasm ÷ native | bits |',
    '|---|---:|---:|---:|---:|---:|---:|---:|---|',
  ];
  for (const r of rows) {
    lines.push(`| ${r.dist} | ${power(r.n)} | ${fmt(r.wasmMs, 2)} | ${fmt(r.d3Ms, 2)} | ${fmt(r.nativeMs, 2)} | ` +
      `${fmt(perSite(r.wasmMs, r.n))} | ${fmt(r.d3Ms / r.wasmMs, 2)} | ${fmt(r.wasmMs / r.nativeMs, 2)} | ${r.sameBits ? 'same' : '**differ**'} |`);
  }
  return lines.join('\n');
}

function plot(rows) {
  const width = 760;
  const height = 440;
  const left = 70;
  const right = 230;
  const top = 30;
  const bottom = 50;
  const ns = [...new Set(rows.map((r) => r.n))].sort((a, b) => a - b);
  const values = rows.flatMap((r) => IMPLEMENTATIONS.map(([key]) => perSite(r[key], r.n)));
  const yMax = Math.max(...values) * 1.1;
  const lx = (n) => Math.log10(n);
  const x0 = lx(ns[0]);
  const x1 = lx(ns[ns.length - 1]) === x0 ? x0 + 1 : lx(ns[ns.length - 1]);
  const sx = (n) => left + ((lx(n) - x0) / (x1 - x0)) * (width - left - right);
  const sy = (v) => height - bottom - (v / yMax) * (height - top - bottom);
  const out = [`<svg xmlns="http://www.w3.org/2000/svg" width="${width}" height="${height}" font-family="sans-serif" font-size="12">`,
    `<rect width="${width}" height="${height}" fill="#fff"/>`,
    `<text x="${left}" y="18" font-size="14">Time per site in node (median), lower is better</text>`];
  const step = 10 ** Math.floor(Math.log10(yMax / 4));
  const tick = [1, 2, 5, 10].map((m) => m * step).find((t) => yMax / t <= 8);
  for (let v = 0; v <= yMax; v += tick) {
    out.push(`<line x1="${left}" x2="${width - right}" y1="${sy(v)}" y2="${sy(v)}" stroke="#ddd"/>`,
      `<text x="${left - 6}" y="${sy(v) + 4}" text-anchor="end">${fmt(v)}</text>`);
  }
  for (const n of ns) {
    out.push(`<text x="${sx(n)}" y="${height - bottom + 18}" text-anchor="middle">${power(n)}</text>`);
  }
  out.push(`<text x="${(left + width - right) / 2}" y="${height - 12}" text-anchor="middle">sites</text>`,
    `<text x="16" y="${(top + height - bottom) / 2}" transform="rotate(-90 16 ${(top + height - bottom) / 2})" text-anchor="middle">ns per site</text>`);
  let legend = top + 10;
  for (const [key, label, colour] of IMPLEMENTATIONS) {
    for (const dist of Object.keys(DASHES)) {
      const series = rows.filter((r) => r.dist === dist).sort((a, b) => a.n - b.n);
      if (series.length === 0) continue;
      const d = series.map((r, i) => `${i ? 'L' : 'M'}${sx(r.n).toFixed(1)},${sy(perSite(r[key], r.n)).toFixed(1)}`).join(' ');
      out.push(`<path d="${d}" fill="none" stroke="${colour}" stroke-width="2" stroke-dasharray="${DASHES[dist]}"/>`);
      out.push(`<line x1="${width - right + 15}" x2="${width - right + 45}" y1="${legend}" y2="${legend}" stroke="${colour}" stroke-width="2" stroke-dasharray="${DASHES[dist]}"/>`,
        `<text x="${width - right + 50}" y="${legend + 4}">${label.replace(/ \(.*\)/, '')} ${key === 'wasmMs' ? 'wasm' : key === 'nativeMs' ? 'native' : ''} ${dist}</text>`);
      legend += 17;
    }
  }
  out.push('</svg>');
  return out.join('\n') + '\n';
}

export function writeReport(dir, rows, machine) {
  const keys = ['dist', 'n', 'repeats', 'wasmMs', 'd3Ms', 'nativeMs', 'segments', 'd3Edges', 'sameBits'];
  writeFileSync(join(dir, 'wasm.tsv'), [keys.join('\t'), ...rows.map((r) => keys.map((k) => r[k]).join('\t'))].join('\n') + '\n');
  writeFileSync(join(dir, 'wasm.svg'), plot(rows));
  const md = `# The WebAssembly module in node, against d3-delaunay and the native library

Written by \`bench/run-wasm.sh\`; do not edit (notes belong in the README).
Inputs: \`examples/web/random-sites.js\` (uniform in the square 0..1000,
Gaussian clusters, a regular grid), rounded to float32 so that every
implementation gets the same values; box [0, 0, 1000, 1000]. Times are the
median of several calls (31 at 10³, 15 at 10⁴, 7 at 10⁵, 3 at 10⁶) after
one untimed call; the module and d3 alternate call by call in one node
process, the native library (\`bench/time_sites\`, Release) times its own
calls on the same sites. The module's time includes copying the sites in
and the segments out (\`segments()\`); d3's includes
\`new Delaunay(points).voronoi(box)\` and reading every cell's polygon. "bits":
the module's segment count and output hash equal the native library's.

Machine: ${machine.cpu}, ${machine.cores} logical cores, ${machine.memoryGiB} GiB; node ${machine.node},
d3-delaunay ${machine.d3}, ${machine.emcc}; voronoi ${machine.commit}; ${machine.date}.
Other work ran on the machine at the same time: treat differences below
about 10 % as noise.

${table(rows)}

![time per site](wasm.svg)
`;
  writeFileSync(join(dir, 'wasm.md'), md);
}
