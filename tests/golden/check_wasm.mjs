// Checks golden data files against the WebAssembly module, under node:
//
//   node check_wasm.mjs [--exact] [--wasm FILE] CASES...
//
// cases.txt checks voronoi(), graph_cases.txt the graph library's
// voronoi_edges and voronoi_cells and, when the module exports them, the
// diagram handle's functions (otherwise their expectations are counted as
// skipped).
//
// The same checks as golden_check: the count, every output bit (or the
// hash of them) and nothing written past the count, with the sites'
// exact bit patterns placed in the module's memory. WebAssembly leaves the
// sign of a NaN open, so a NaN output matches any NaN unless --exact is
// given. Every case whose box is in order also goes through the package's
// segments(), which must give the module's own result.
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

import { init, segments } from '../../bindings/js/index.js';
import { maxCellVertices, maxSegments } from '../../bindings/js/lib/bounds.js';
import { loaded } from '../../bindings/js/lib/module.js';

const CANARY_BITS = 0xcafef00d;
const GUARD = 8;

// --- site generation: splitmix64 in integer arithmetic, as golden_inputs.c
const MASK64 = (1n << 64n) - 1n;
function nextRandom(state) {
  state.s = (state.s + 0x9e3779b97f4a7c15n) & MASK64;
  let z = state.s;
  z = ((z ^ (z >> 30n)) * 0xbf58476d1ce4e5b9n) & MASK64;
  z = ((z ^ (z >> 27n)) * 0x94d049bb133111ebn) & MASK64;
  return z ^ (z >> 31n);
}
const bitsView = new Uint32Array(1);
const floatView = new Float32Array(bitsView.buffer);
function floatOfBits(bits) {
  bitsView[0] = bits;
  return floatView[0];
}
function bitsOfFloat(value) {
  floatView[0] = value;
  return bitsView[0];
}
const uniform = (st) => (Number(nextRandom(st) % 2097152n) - 1048576) * 0.0009765625;
function wide(st) {
  const r = nextRandom(st);
  const sign = Number(r >> 63n) * 0x80000000;
  const exponent = 107 + Number((r >> 23n) % 41n);
  const mantissa = Number(r & 0x7fffffn);
  return sign + exponent * 0x800000 + mantissa;
}
const SPECIALS = [0x7fc00000, 0xffc00000, 0x7f800000, 0xff800000, 0x00000000, 0x80000000, 0x7f7fffff, 0x00000001];
const special = (st) => SPECIALS[Number(nextRandom(st) % 8n)];
const KIND = { GRID: 1, WIDE: 2, LINES: 3, CLUSTER: 4, SPECIAL: 5 };

// The sites' bit patterns, x and y, as golden_make_sites makes them.
function makeSites(seed, kind, n) {
  const st = { s: seed };
  const gridSize = 2n + (nextRandom(st) % 10n);
  const sharedX = uniform(st);
  const sharedY = uniform(st);
  const centreX = uniform(st);
  const centreY = uniform(st);
  const x = new Uint32Array(n);
  const y = new Uint32Array(n);
  for (let i = 0; i < n; ++i) {
    switch (kind) {
      case KIND.GRID:
        x[i] = bitsOfFloat(Number(nextRandom(st) % gridSize));
        y[i] = bitsOfFloat(Number(nextRandom(st) % gridSize));
        break;
      case KIND.WIDE:
        x[i] = wide(st);
        y[i] = wide(st);
        break;
      case KIND.LINES: {
        const choice = nextRandom(st) % 3n;
        x[i] = bitsOfFloat(choice === 0n ? sharedX : uniform(st));
        y[i] = bitsOfFloat(choice === 1n ? sharedY : uniform(st));
        break;
      }
      case KIND.CLUSTER: {
        const dx = Number(nextRandom(st) % 17n) - 8;
        const dy = Number(nextRandom(st) % 17n) - 8;
        x[i] = bitsOfFloat(Math.fround(centreX + dx * 2 ** -20));
        y[i] = bitsOfFloat(Math.fround(centreY + dy * 2 ** -20));
        break;
      }
      case KIND.SPECIAL:
        x[i] = nextRandom(st) % 20n === 0n ? special(st) : bitsOfFloat(uniform(st));
        y[i] = nextRandom(st) % 20n === 0n ? special(st) : bitsOfFloat(uniform(st));
        break;
      default:
        x[i] = bitsOfFloat(uniform(st));
        y[i] = bitsOfFloat(uniform(st));
    }
  }
  return { x, y };
}

// --- FNV-1a, 64 bit, in two 32-bit halves
const isNanBits = (bits) => (bits & 0x7fffffff) >>> 0 > 0x7f800000;
export function hash(words, canonicalNan) {
  let hi = 0xcbf29ce4;
  let lo = 0x84222325;
  for (let w of words) {
    if (canonicalNan && isNanBits(w)) w = 0x7fc00000;
    for (let b = 0; b < 4; ++b) {
      lo = (lo ^ ((w >>> (8 * b)) & 0xff)) >>> 0;
      // times 2^40 + 0x1b3, modulo 2^64
      const low = lo * 0x1b3;
      const carry = Math.floor(low / 4294967296);
      hi = (hi * 0x1b3 + carry + ((lo << 8) >>> 0)) % 4294967296;
      lo = low % 4294967296;
    }
  }
  return (BigInt(hi) << 32n) | BigInt(lo);
}

// --- the data files: cases.txt, and graph_cases.txt (the same inputs with
// 'graph K EH EC V CH' and 'diagram V E R T H GH CH CC RH RC FH'
// expectations; see golden_graph.h)
function* readCases(text) {
  const tokens = text.split('\n').filter((l) => !l.startsWith('#')).join(' ').split(/\s+/).filter(Boolean);
  let at = 0;
  const next = () => {
    if (at >= tokens.length) throw new Error('unexpected end of the file');
    return tokens[at++];
  };
  const word = (w) => {
    const t = next();
    if (t !== w) throw new Error(`expected '${w}', got '${t}'`);
  };
  const hex = () => parseInt(next(), 16) >>> 0;
  while (at < tokens.length) {
    word('case');
    const c = { name: next() };
    word('box');
    c.box = [hex(), hex(), hex(), hex()];
    c.minDistance = hex();
    const how = next();
    c.n = parseInt(next(), 10);
    if (how === 'sites') {
      c.x = new Uint32Array(c.n);
      c.y = new Uint32Array(c.n);
      for (let i = 0; i < c.n; ++i) {
        c.x[i] = hex();
        c.y[i] = hex();
      }
    } else if (how === 'random') {
      c.kind = parseInt(next(), 10);
      c.seed = BigInt('0x' + next());
      Object.assign(c, makeSites(c.seed, c.kind, c.n));
    } else {
      throw new Error(`case ${c.name}: expected 'sites' or 'random'`);
    }
    const expectation = next();
    if (expectation === 'graph') {
      c.edgeCount = parseInt(next(), 10);
      c.edgeHash = BigInt('0x' + next());
      c.edgeCanonicalHash = BigInt('0x' + next());
      c.vertexCount = parseInt(next(), 10);
      c.cellHash = BigInt('0x' + next());
      word('diagram');
      const counts = [0, 1, 2, 3, 4].map(() => parseInt(next(), 10));
      const hashes = [0, 1, 2, 3, 4, 5].map(() => BigInt('0x' + next()));
      c.diagram = {
        vertexCount: counts[0], edgeCount: counts[1], ringCount: counts[2], triangleCount: counts[3], hullCount: counts[4],
        graphHash: hashes[0], centroidHash: hashes[1], centroidCanonicalHash: hashes[2],
        relaxHash: hashes[3], relaxCanonicalHash: hashes[4], findHash: hashes[5],
      };
      word('end');
      yield c;
      continue;
    }
    if (expectation !== 'expect') throw new Error(`case ${c.name}: expected 'expect' or 'graph', got '${expectation}'`);
    c.count = parseInt(next(), 10);
    const form = next();
    if (form === 'segments') {
      c.segments = new Uint32Array(4 * c.count);
      for (let j = 0; j < 4 * c.count; ++j) c.segments[j] = hex();
    } else if (form === 'hash') {
      c.hash = BigInt('0x' + next());
      c.canonicalHash = BigInt('0x' + next());
    } else {
      throw new Error(`case ${c.name}: expected 'segments' or 'hash'`);
    }
    word('end');
    yield c;
  }
}

// --- running a case on the module's own exports
const capacity = maxSegments;

// The outputs as bit patterns, segment by segment (x1 y1 x2 y2), or a
// description of what went wrong.
function runRaw(exports, c) {
  const size = capacity(c.n) + GUARD;
  const words = 2 * (c.n + 1) + 4 * size;
  const base = exports.malloc(4 * words) >>> 0;
  if (base === 0) return { error: 'out of memory' };
  try {
    const xs = base;
    const ys = base + 4 * (c.n + 1);
    const out = [0, 1, 2, 3].map((i) => ys + 4 * (c.n + 1) + 4 * size * i);
    const mem = () => new Uint32Array(exports.memory.buffer);
    mem().set(c.x, xs / 4);
    mem().set(c.y, ys / 4);
    for (const o of out) mem().fill(CANARY_BITS, o / 4, o / 4 + size);
    const [x1, x2, y1, y2] = c.box.map(floatOfBits);
    const k = exports.voronoi(c.n, x1, x2, y1, y2, floatOfBits(c.minDistance), xs, ys, ...out);
    const m = mem();
    if (k < 0 || k > capacity(c.n)) return { error: `count ${k} is outside 0..${capacity(c.n)}` };
    for (let i = 0; i < 4; ++i) {
      for (let j = k; j < size; ++j) {
        if (m[out[i] / 4 + j] !== CANARY_BITS) return { error: `${['x1', 'y1', 'x2', 'y2'][i]}[${j}] written past the count ${k}` };
      }
    }
    const bits = new Uint32Array(4 * k);
    for (let j = 0; j < k; ++j) for (let i = 0; i < 4; ++i) bits[4 * j + i] = m[out[i] / 4 + j];
    return { bits };
  } finally {
    exports.free(base);
  }
}

const hex8 = (v) => v.toString(16).padStart(8, '0');

// undefined when bits are the expected ones; otherwise the first difference.
function compare(c, bits, anyNan, state) {
  const k = bits.length / 4;
  if (k !== c.count) return `count ${k}, expected ${c.count}`;
  if (c.segments === undefined) {
    const h = hash(bits, false);
    if (h === c.hash) return undefined;
    if (anyNan && hash(bits, true) === c.canonicalHash) {
      state.nanOnly = true;
      return undefined;
    }
    return `hash ${h.toString(16).padStart(16, '0')}, expected ${c.hash.toString(16).padStart(16, '0')}`;
  }
  for (let j = 0; j < bits.length; ++j) {
    const got = bits[j];
    const want = c.segments[j];
    if (got === want) continue;
    if (anyNan && isNanBits(got) && isNanBits(want)) {
      state.nanOnly = true;
      continue;
    }
    return `${['x1', 'y1', 'x2', 'y2'][j % 4]}[${j >> 2}] = ${hex8(got)}, expected ${hex8(want)}`;
  }
  return undefined;
}

// The package's segments() on the case, where its box order applies
// (state.viaPackage is set then).
function compareWithPackage(c, bits, state) {
  const [x1, x2, y1, y2] = c.box.map(floatOfBits);
  const min = floatOfBits(c.minDistance);
  if (!(x1 < x2 && y1 < y2) || ![x1, x2, y1, y2].every(Number.isFinite) || Number.isNaN(min)) return undefined;
  state.viaPackage = true;
  const points = new Float32Array(2 * c.n);
  const pointBits = new Uint32Array(points.buffer);
  for (let i = 0; i < c.n; ++i) {
    pointBits[2 * i] = c.x[i];
    pointBits[2 * i + 1] = c.y[i];
  }
  const result = segments(points, [x1, y1, x2, y2], min, { allowNonFinite: true });
  const got = new Uint32Array(result.buffer);
  if (got.length !== bits.length) return `segments() gave ${got.length / 4} segments, the module ${bits.length / 4}`;
  for (let j = 0; j < got.length; ++j) {
    // Reading a float32 into a JavaScript number may quiet a signalling NaN.
    if (got[j] !== bits[j] && !(isNanBits(got[j]) && isNanBits(bits[j]))) {
      return `segments()[${j}] = ${hex8(got[j])}, the module ${hex8(bits[j])}`;
    }
  }
  return undefined;
}

// The graph library's functions on a case: the count and hashes of the
// edges with their sites and of the cells (offsets, then each vertex's x
// and y as 64-bit patterns, low word first), as golden_graph.c makes them.
function runGraph(exports, c) {
  const n = c.n;
  const room = capacity(n) + GUARD;
  const cellRoom = maxCellVertices(n) + GUARD;
  const bytes = 8 * (n + 1) + 24 * room + 4 * (n + 1) + 16 * cellRoom + 64;
  const base = exports.malloc(bytes) >>> 0;
  if (base === 0) return { error: 'out of memory' };
  try {
    const xs = base;
    const ys = xs + 4 * (n + 1);
    const segs = ys + 4 * (n + 1);
    const sites = segs + 16 * room;
    const offsets = sites + 8 * room;
    const vertices = (offsets + 4 * (n + 1) + 7) & ~7;
    let m = new Uint32Array(exports.memory.buffer);
    m.set(c.x, xs / 4);
    m.set(c.y, ys / 4);
    m.fill(CANARY_BITS, segs / 4, offsets / 4);
    const [x1, x2, y1, y2] = c.box.map(floatOfBits);
    const min = floatOfBits(c.minDistance);
    const columns = [0, 1, 2, 3].map((i) => segs + 4 * room * i);
    const k = exports.voronoi_edges(n, x1, x2, y1, y2, min, xs, ys, ...columns, sites, sites + 4 * room);
    if (k < 0 || k > room - GUARD) return { error: `voronoi_edges returned ${k}` };
    m = new Uint32Array(exports.memory.buffer);
    for (let j = k; j < room; ++j) {
      for (let a = 0; a < 6; ++a) {
        if (m[segs / 4 + a * room + j] !== CANARY_BITS) return { error: `voronoi_edges wrote past its count ${k}` };
      }
    }
    const words = new Uint32Array(6 * k);
    for (let j = 0; j < k; ++j) for (let a = 0; a < 6; ++a) words[6 * j + a] = m[segs / 4 + a * room + j];
    const cellCapacity = cellRoom - GUARD;
    const total = exports.voronoi_cells(n, x1, x2, y1, y2, min, xs, ys, offsets, vertices, vertices + 8 * cellRoom, cellCapacity);
    m = new Uint32Array(exports.memory.buffer);
    if (total < 0 || total > cellCapacity || m[offsets / 4] !== 0 || m[offsets / 4 + n] !== total) {
      return { error: `voronoi_cells returned ${total}` };
    }
    const cellWords = new Uint32Array(n + 1 + 4 * total);
    cellWords.set(m.subarray(offsets / 4, offsets / 4 + n + 1));
    for (let j = 0; j < total; ++j) {
      const vx = vertices / 4 + 2 * j;
      const vy = (vertices + 8 * cellRoom) / 4 + 2 * j;
      cellWords.set([m[vx], m[vx + 1], m[vy], m[vy + 1]], n + 1 + 4 * j);
    }
    return { edgeCount: k, edgeWords: words, vertexCount: total, cellWords };
  } finally {
    exports.free(base);
  }
}

// Edge hashes with NaN made canonical only in the segment words, not in
// the site indices.
function edgeHash(words, canonicalNan) {
  if (!canonicalNan) return hash(words, false);
  const w = words.slice();
  for (let j = 0; j < w.length; j += 6) for (let a = 0; a < 4; ++a) if (isNanBits(w[j + a])) w[j + a] = 0x7fc00000;
  return hash(w, false);
}

function compareGraph(c, r, anyNan, state) {
  if (r.edgeCount !== c.edgeCount || r.vertexCount !== c.vertexCount) {
    return `${r.edgeCount} segments and ${r.vertexCount} vertices, expected ${c.edgeCount} and ${c.vertexCount}`;
  }
  const cells = hash(r.cellWords, false);
  if (cells !== c.cellHash) return `cell hash ${cells.toString(16)}, expected ${c.cellHash.toString(16)}`;
  const h = edgeHash(r.edgeWords, false);
  if (h === c.edgeHash) return undefined;
  if (anyNan && edgeHash(r.edgeWords, true) === c.edgeCanonicalHash) {
    state.nanOnly = true;
    return undefined;
  }
  return `edge hash ${h.toString(16)}, expected ${c.edgeHash.toString(16)}`;
}

// --- the diagram handle, as golden_diagram.c runs it
const RELAX_STEPS = 2;
const QUERY_STEPS = [-0.5, 0, 0.25, 0.5, 0.75, 1, 1.5];
const QUERY_SITES = 8;
const CANARY_DOUBLE = -0.125;
export const hasDiagram = (exports) => typeof exports.voronoi_diagram_create === 'function';

// golden_diagram_queries: a lattice over the box and past it, in double,
// then the first sites.
function diagramQueries(c) {
  const [x1, x2, y1, y2] = c.box.map(floatOfBits);
  const x = [];
  const y = [];
  for (const ty of QUERY_STEPS) {
    for (const tx of QUERY_STEPS) {
      x.push(x1 + tx * (x2 - x1));
      y.push(y1 + ty * (y2 - y1));
    }
  }
  for (let s = 0; s < c.n && s < QUERY_SITES; ++s) {
    x.push(floatOfBits(c.x[s]));
    y.push(floatOfBits(c.y[s]));
  }
  return { x, y };
}

// A double's words, low first, with a NaN made 7ff8000000000000 if asked.
function doubleWords(lo, hi, canonicalNan) {
  const isNan = (hi & 0x7ff00000) >>> 0 === 0x7ff00000 && ((hi & 0xfffff) !== 0 || lo !== 0);
  return canonicalNan && isNan ? [0, 0x7ff80000] : [lo, hi];
}

// Blocks of the module's memory with canaries after their items.
class Arena {
  constructor(exports) {
    this.exports = exports;
    this.blocks = [];
  }
  words(count, canary) {
    const base = this.exports.malloc(4 * (count + 2 * GUARD) + 8) >>> 0;
    if (base === 0) throw new Error('out of memory');
    this.blocks.push(base);
    const at = (base + 7) & ~7;
    const block = { at, count, canary, fill: () => this.u32().fill(canary, at / 4, at / 4 + count + 2 * GUARD) };
    block.fill();
    return block;
  }
  int32s(items) { return this.words(items, CANARY_BITS); }
  doubles(items) {
    const block = this.words(2 * items, 0);
    block.fill = () => new Float64Array(this.exports.memory.buffer).fill(CANARY_DOUBLE, block.at / 8, block.at / 8 + items + GUARD);
    block.fill();
    return block;
  }
  u32() { return new Uint32Array(this.exports.memory.buffer); }
  untouched(block, from, to) {
    if (block.canary === 0) {
      const f = new Float64Array(this.exports.memory.buffer);
      for (let j = from; j < to; ++j) if (f[block.at / 8 + j] !== CANARY_DOUBLE) return false;
      return true;
    }
    const m = this.u32();
    for (let j = from; j < to; ++j) if (m[block.at / 4 + j] !== block.canary) return false;
    return true;
  }
  release() {
    for (const b of this.blocks) this.exports.free(b);
  }
}

// The five getters: their columns (int32 or double, `width` per item).
const PARTS = [
  { name: 'voronoi_diagram_vertices', columns: 2, width: 1, isDouble: true },
  { name: 'voronoi_diagram_edges', columns: 4, width: 1 },
  { name: 'voronoi_diagram_cells', columns: 1, width: 1, offsets: true },
  { name: 'voronoi_diagram_triangles', columns: 1, width: 3 },
  { name: 'voronoi_diagram_hull', columns: 1, width: 1 },
];

// One getter under its capacity rule: the count with capacity 0, nothing
// written with one item too few, every item with exactly enough.
function readPart(arena, handle, part, n, offsets) {
  const fn = arena.exports[part.name];
  const call = (cols, capacity) => fn(handle, ...(part.offsets ? [offsets ? offsets.at : 0] : []), ...cols, capacity);
  const count = part.offsets ? fn(handle, 0, 0, 0) : call(new Array(part.columns).fill(0), 0);
  if (count < 0) throw new Error(`${part.name} with capacity 0 returned ${count}`);
  const entries = count * part.width;
  const blocks = [];
  for (let k = 0; k < part.columns; ++k) blocks.push(part.isDouble ? arena.doubles(entries) : arena.int32s(entries));
  const untouched = (from) => blocks.every((b) => arena.untouched(b, from, entries + GUARD));
  const cols = blocks.map((b) => b.at);
  if (count > 0) {
    const again = call(cols, count - 1);
    if (again !== count || !untouched(0)) throw new Error(`${part.name} with capacity ${count - 1} returned ${again} or wrote items, expected ${count}`);
  }
  const got = call(cols, count);
  if (got !== count || !untouched(entries)) throw new Error(`${part.name} with capacity ${count} returned ${got} or wrote past it`);
  const m = arena.u32();
  if (part.offsets && (m[offsets.at / 4] !== 0 || m[offsets.at / 4 + n] !== count || !arena.untouched(offsets, n + 1, n + 1 + GUARD))) {
    throw new Error(`${part.name}: offsets from ${m[offsets.at / 4]} to ${m[offsets.at / 4 + n]} for ${count} entries, or written past`);
  }
  return { count, blocks };
}

// The case's diagram: the counts and hashes of golden_diagram_compute.
function runDiagram(exports, c) {
  const n = c.n;
  const arena = new Arena(exports);
  let handle = 0;
  try {
    const xs = arena.int32s(n);
    const ys = arena.int32s(n);
    arena.u32().set(c.x, xs.at / 4);
    arena.u32().set(c.y, ys.at / 4);
    const [x1, x2, y1, y2] = c.box.map(floatOfBits);
    const out = arena.int32s(1);
    const status = exports.voronoi_diagram_create(n, x1, x2, y1, y2, xs.at, ys.at, out.at);
    handle = arena.u32()[out.at / 4];
    if (status !== 0 || handle === 0) return { error: `voronoi_diagram_create returned ${status}` };
    const offsets = arena.int32s(n + 1);
    const parts = PARTS.map((part) => readPart(arena, handle, part, n, offsets));
    const [vertices, edges, cells, triangles, hull] = parts;
    let m = arena.u32();
    const graph = [];
    for (let j = 0; j < vertices.count; ++j) {
      for (const b of vertices.blocks) graph.push(m[b.at / 4 + 2 * j], m[b.at / 4 + 2 * j + 1]);
    }
    for (let j = 0; j < edges.count; ++j) for (const b of edges.blocks) graph.push(m[b.at / 4 + j]);
    for (let i = 0; i <= n; ++i) graph.push(m[offsets.at / 4 + i]);
    for (const part of [cells, triangles, hull]) {
      const b = part.blocks[0];
      for (let j = 0; j < part.count * (part === triangles ? 3 : 1); ++j) graph.push(m[b.at / 4 + j]);
    }

    const measures = [arena.doubles(n), arena.doubles(n), arena.doubles(n)];
    const got = exports.voronoi_diagram_centroids(handle, ...measures.map((b) => b.at));
    if (got !== n || !measures.every((b) => arena.untouched(b, n, n + GUARD))) {
      return { error: `voronoi_diagram_centroids returned ${got} or wrote past ${n}` };
    }
    m = arena.u32();
    const centroids = [[], []];
    for (let i = 0; i < n; ++i) {
      for (const b of measures) {
        const lo = m[b.at / 4 + 2 * i];
        const hi = m[b.at / 4 + 2 * i + 1];
        centroids[0].push(...doubleWords(lo, hi, false));
        centroids[1].push(...doubleWords(lo, hi, true));
      }
    }

    const q = diagramQueries(c);
    const qx = arena.doubles(q.x.length);
    const qy = arena.doubles(q.y.length);
    const f = new Float64Array(exports.memory.buffer);
    f.set(q.x, qx.at / 8);
    f.set(q.y, qy.at / 8);
    const nearest = arena.int32s(q.x.length);
    const found = exports.voronoi_diagram_find(handle, q.x.length, qx.at, qy.at, nearest.at);
    if (found !== q.x.length || !arena.untouched(nearest, q.x.length, q.x.length + GUARD)) {
      return { error: `voronoi_diagram_find returned ${found} for ${q.x.length} queries or wrote past them` };
    }
    const sites = Array.from(new Int32Array(exports.memory.buffer, nearest.at, q.x.length));
    if (sites.some((s) => s < -1 || s >= n)) return { error: 'voronoi_diagram_find gave a site out of range' };
    exports.voronoi_diagram_free(handle);
    handle = 0;

    const rx = arena.int32s(n);
    const ry = arena.int32s(n);
    const relaxed = exports.voronoi_relax(n, x1, x2, y1, y2, xs.at, ys.at, RELAX_STEPS, rx.at, ry.at);
    if (relaxed !== 0 || !arena.untouched(rx, n, n + GUARD) || !arena.untouched(ry, n, n + GUARD)) {
      return { error: `voronoi_relax returned ${relaxed} or wrote past ${n}` };
    }
    m = arena.u32();
    const relax = [];
    for (let i = 0; i < n; ++i) relax.push(m[rx.at / 4 + i], m[ry.at / 4 + i]);
    return {
      vertexCount: vertices.count, edgeCount: edges.count, ringCount: cells.count, triangleCount: triangles.count, hullCount: hull.count,
      graphHash: hash(graph, false),
      centroidHash: hash(centroids[0], false),
      centroidCanonicalHash: hash(centroids[1], false),
      relaxHash: hash(relax, false),
      relaxCanonicalHash: hash(relax, true),
      findHash: hash(sites.map((s) => s >>> 0), false),
    };
  } catch (e) {
    return { error: e.message };
  } finally {
    if (handle !== 0) exports.voronoi_diagram_free(handle);
    arena.release();
  }
}

function compareDiagram(want, got, anyNan, state) {
  const counts = ['vertexCount', 'edgeCount', 'ringCount', 'triangleCount', 'hullCount'];
  if (counts.some((k) => got[k] !== want[k])) {
    return `diagram of ${counts.map((k) => got[k]).join(', ')} vertices, edges, ring entries, triangles, hull sites; expected ${counts.map((k) => want[k]).join(', ')}`;
  }
  const hashes = [
    ['diagram graph', 'graphHash'],
    ['diagram find', 'findHash'],
    ['diagram centroid', 'centroidHash', 'centroidCanonicalHash'],
    ['relax', 'relaxHash', 'relaxCanonicalHash'],
  ];
  for (const [what, key, canonical] of hashes) {
    if (got[key] === want[key]) continue;
    if (canonical && anyNan && got[canonical] === want[canonical]) {
      state.nanOnly = true;
      continue;
    }
    return `${what} hash ${got[key].toString(16).padStart(16, '0')}, expected ${want[key].toString(16).padStart(16, '0')}`;
  }
  return undefined;
}

async function main() {
  const args = process.argv.slice(2);
  let anyNan = true;
  let wasm;
  const files = [];
  while (args.length > 0) {
    const a = args.shift();
    if (a === '--exact') anyNan = false;
    else if (a === '--wasm') wasm = args.shift();
    else files.push(a);
  }
  if (files.length === 0) {
    console.error('usage: check_wasm.mjs [--exact] [--wasm FILE] CASES...');
    return 2;
  }
  await init(wasm);
  const exports = loaded();
  let passed = 0;
  let failed = 0;
  let nanOnlyCases = 0;
  let viaPackage = 0;
  let diagramSkipped = 0;
  for (const file of files) {
  try {
    for (const c of readCases(readFileSync(file, 'utf8'))) {
      const state = { nanOnly: false, viaPackage: false };
      let problem;
      if (c.cellHash !== undefined) {
        const run = runGraph(exports, c);
        problem = run.error ?? compareGraph(c, run, anyNan, state);
        if (problem === undefined && !hasDiagram(exports)) {
          diagramSkipped += 1;
        } else if (problem === undefined) {
          const d = runDiagram(exports, c);
          problem = d.error ?? compareDiagram(c.diagram, d, anyNan, state);
        }
      } else {
        const run = runRaw(exports, c);
        problem = run.error ?? compare(c, run.bits, anyNan, state);
        if (problem === undefined) problem = compareWithPackage(c, run.bits, state);
      }
      if (state.viaPackage) viaPackage += 1;
      if (problem === undefined) {
        passed += 1;
        if (state.nanOnly) nanOnlyCases += 1;
      } else {
        failed += 1;
        const what = c.seed === undefined ? `n ${c.n}` : `n ${c.n}, kind ${c.kind}, seed ${c.seed.toString(16).padStart(16, '0')}`;
        console.log(`FAILED ${c.name} (${what}): ${problem}`);
      }
    }
  } catch (e) {
    console.log(`golden: ${file}: ${e.message}`);
    failed += 1;
  }
  }
  if (nanOnlyCases > 0) {
    console.log(`golden: ${nanOnlyCases} cases differ from the reference only in the sign or payload of NaN outputs`);
  }
  console.log(`golden: ${viaPackage} cases also through the package's segments()`);
  if (diagramSkipped > 0) {
    console.log(`golden: ${diagramSkipped} diagram expectations skipped: the module exports no voronoi_diagram_* functions`);
  }
  console.log(`golden (wasm): ${passed} passed, ${failed} failed`);
  return failed === 0 && passed > 0 ? 0 : 1;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) process.exitCode = await main();
