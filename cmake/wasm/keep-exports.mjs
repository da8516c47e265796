// Rewrites a .wasm file keeping only the named exports:
//   node keep-exports.mjs IN OUT NAME...
// Fails when a named export is missing, so that a renamed symbol cannot
// silently leave the module without it.
import { readFileSync, writeFileSync } from 'node:fs';

const [input, output, ...keep] = process.argv.slice(2);
if (!input || !output || keep.length === 0) {
  console.error('usage: keep-exports.mjs IN OUT NAME...');
  process.exit(2);
}

function readUleb(bytes, at) {
  let value = 0;
  let shift = 0;
  for (;;) {
    const byte = bytes[at++];
    value += (byte & 0x7f) * 2 ** shift;
    shift += 7;
    if ((byte & 0x80) === 0) return [value, at];
  }
}

function uleb(value) {
  const out = [];
  do {
    let byte = value % 128;
    value = Math.floor(value / 128);
    if (value > 0) byte |= 0x80;
    out.push(byte);
  } while (value > 0);
  return Buffer.from(out);
}

const bytes = readFileSync(input);
if (bytes.readUInt32LE(0) !== 0x6d736100) throw new Error(`${input} is not a wasm module`);
const EXPORT_SECTION = 7;
const parts = [bytes.subarray(0, 8)];
const found = new Set();
let at = 8;
while (at < bytes.length) {
  const id = bytes[at];
  const [size, bodyStart] = readUleb(bytes, at + 1);
  const end = bodyStart + size;
  if (id !== EXPORT_SECTION) {
    parts.push(bytes.subarray(at, end));
  } else {
    let [count, p] = readUleb(bytes, bodyStart);
    const kept = [];
    for (; count > 0; --count) {
      const start = p;
      const [nameLength, nameStart] = readUleb(bytes, p);
      const name = bytes.subarray(nameStart, nameStart + nameLength).toString('utf8');
      [, p] = readUleb(bytes, nameStart + nameLength + 1); // kind byte, then index
      if (keep.includes(name)) {
        kept.push(bytes.subarray(start, p));
        found.add(name);
      }
    }
    const body = Buffer.concat([uleb(kept.length), ...kept]);
    parts.push(Buffer.from([EXPORT_SECTION]), uleb(body.length), body);
  }
  at = end;
}
const missing = keep.filter((name) => !found.has(name));
if (missing.length > 0) throw new Error(`${input} lacks the exports ${missing.join(', ')}`);
writeFileSync(output, Buffer.concat(parts));
