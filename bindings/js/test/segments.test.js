import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';

import { init, MAX_SITES, segments } from '../index.js';
import { loaded } from '../lib/module.js';

await init();

const BOX = [0, 0, 10, 10];
const SITES = [[1, 1], [5, 2], [3, 7], [8, 8], [2, 9]];
// voronoi-cli --raw --box 0 10 0 10 on SITES: the native library's segments in
// its order, each number the shortest text of its float32.
const NATIVE = `3.375,0,2.409091,3.8636365
5.9444447,5.2777777,10,3.25
5.1363635,9.318182,5.25,10
0,5.1875,0,5.1875
5.944444,5.277778,5.1363635,9.318182
0,6.75,5.1363635,9.318182
0,4.6666665,2.4090908,3.8636363
2.4090908,3.8636365,5.9444447,5.277778`;

const bits = (floats) => Array.from(new Uint32Array(floats.buffer, floats.byteOffset, floats.length));

test('gives the native library\'s bits, in its order', () => {
  const expected = Float32Array.from(NATIVE.split(/[\n,]/).map(Number));
  const got = segments(SITES, BOX);
  assert.equal(got.length, 4 * 8);
  assert.deepEqual(bits(got), bits(expected));
});

test('takes pairs, Float32Array and Float64Array alike, rounding to float32', () => {
  const pairs = [[0.1, 0.2], [4.3, 0.7], [2.9, 3.3], [7.7, 1.1]];
  const flat = pairs.flat();
  const want = bits(segments(pairs, BOX));
  assert.deepEqual(bits(segments(Float32Array.from(flat), BOX)), want);
  assert.deepEqual(bits(segments(Float64Array.from(flat), BOX)), want);
  assert.deepEqual(bits(segments(pairs.map(([x, y]) => [Math.fround(x), Math.fround(y)]), BOX)), want);
  // A typed subarray is read from its own offset.
  const padded = Float64Array.from([99, 99, ...flat]);
  assert.deepEqual(bits(segments(padded.subarray(2), BOX)), want);
});

test('fewer than two sites give no segments; minDistance drops close pairs', () => {
  assert.equal(segments([], BOX).length, 0);
  assert.equal(segments([[1, 1]], BOX).length, 0);
  assert.equal(segments(new Float32Array(0), BOX).length, 0);
  const two = [[0, 0], [2, 0]];
  const box = [-10, -10, 10, 10];
  // The edge of two sites is reported once for each side.
  assert.deepEqual(Array.from(segments(two, box)), [1, -10, 1, 10, 1, -10, 1, 10]);
  assert.equal(segments(two, box, 2).length, 8);
  assert.equal(segments(two, box, 3).length, 0);
});

test('the result is a copy that outlives the module\'s memory growing', () => {
  const first = segments(SITES, BOX);
  assert.notEqual(first.buffer, loaded().memory.buffer);
  const before = bits(first);
  const many = new Float64Array(2 * 200000).map((_, i) => ((i * 7919) % 100003) / 10000);
  segments(many, BOX);
  assert.deepEqual(bits(first), before);
});

const NAN_HINT = /not finite as a 32-bit float.*allowNonFinite/;
const BOX_HINT = /\[xmin, ymin, xmax, ymax\] with xmin < xmax and ymin < ymax/;
const badCalls = [
  ['points not an array', () => segments('1,2', BOX), TypeError, /points must be a Float32Array or Float64Array/],
  ['points a plain flat array', () => segments([1, 2, 3, 4], BOX), TypeError, /points\[0\] must be an \[x, y\] pair/],
  ['points an Int32Array', () => segments(new Int32Array(4), BOX), TypeError, /not a Int32Array/],
  ['odd flat length', () => segments(new Float64Array(3), BOX), RangeError, /odd length 3/],
  ['pair of three', () => segments([[1, 2], [1, 2, 3]], BOX), RangeError, /points\[1\] must be an \[x, y\] pair, got 3 values/],
  ['string coordinate', () => segments([[1, 2], ['3', 4]], BOX), TypeError, /points\[1\] x must be a number, not a string/],
  ['bigint coordinate', () => segments([[1, 2n]], BOX), TypeError, /points\[0\] y must be a number, not a bigint/],
  ['NaN site', () => segments([[1, 2], [3, NaN]], BOX), RangeError, NAN_HINT],
  ['NaN in a Float32Array', () => segments(Float32Array.of(1, 2, NaN, 4), BOX), RangeError, /points\[1\] x/],
  ['infinite site', () => segments([[Infinity, 2], [3, 4]], BOX), RangeError, NAN_HINT],
  ['finite, but infinite as float32', () => segments([[1e39, 2], [3, 4]], BOX), RangeError, /points\[0\] x \(1e\+39\)/],
  ['box not an array', () => segments(SITES, { xmin: 0 }), TypeError, BOX_HINT],
  ['box of three', () => segments(SITES, [0, 0, 10]), RangeError, /four numbers, got 3/],
  ['box with a string', () => segments(SITES, [0, '0', 10, 10]), TypeError, /box ymin must be a number/],
  ['box x reversed', () => segments(SITES, [10, 0, 0, 10]), RangeError, BOX_HINT],
  ['box y reversed', () => segments(SITES, [0, 10, 10, 0]), RangeError, BOX_HINT],
  ['box in the x1 x2 y1 y2 order', () => segments(SITES, [0, 10, 0, 10]), RangeError, /got \[0, 10, 0, 10\].*note that the C function/],
  ['box without extent in float32', () => segments(SITES, [1, 0, 1 + 1e-12, 10]), RangeError, /no extent as 32-bit floats/],
  ['box with NaN', () => segments(SITES, [0, 0, NaN, 10]), RangeError, /box xmax is NaN as a 32-bit float; the box must be finite/],
  ['box with infinity', () => segments(SITES, [-Infinity, 0, 10, 10]), RangeError, /box xmin is -Infinity/],
  ['box infinite as float32', () => segments(SITES, [0, 0, 1e39, 10]), RangeError, /box xmax is 1e\+39/],
  ['infinite box, even with allowNonFinite', () => segments(SITES, [0, 0, Infinity, 10], 0, { allowNonFinite: true }), RangeError, /must be finite/],
  ['minDistance a string', () => segments(SITES, BOX, '1'), TypeError, /minDistance must be a number, not a string/],
  ['minDistance NaN', () => segments(SITES, BOX, NaN), RangeError, /minDistance is NaN/],
  ['minDistance NaN, even with allowNonFinite', () => segments(SITES, BOX, NaN, { allowNonFinite: true }), RangeError, /minDistance is NaN/],
  ['options not an object', () => segments(SITES, BOX, 0, true), TypeError, /options must be an object/],
  ['allowNonFinite not a boolean', () => segments(SITES, BOX, 0, { allowNonFinite: 1 }), TypeError, /allowNonFinite must be a boolean/],
  ['too many sites', () => segments(new Array(MAX_SITES + 1), BOX), RangeError, /at most 536870913/],
];
for (const [name, call, type, message] of badCalls) {
  test(`refuses ${name}`, () => assert.throws(call, (e) => e instanceof type && message.test(e.message)));
}

test('allowNonFinite hands NaN and infinite sites to the library', () => {
  const options = { allowNonFinite: true };
  const withNan = segments([[1, 1], [NaN, 3], [5, 2], [3, 7]], BOX, 0, options);
  assert.ok(withNan.length % 4 === 0 && withNan.length <= 4 * (4 * 4 - 5));
  const withInfinity = segments([[1, 1], [Infinity, 3], [5, 2], [3, 7]], BOX, 0, options);
  assert.ok(withInfinity.length % 4 === 0);
  // An infinite minDistance leaves out every edge.
  assert.equal(segments(SITES, BOX, Infinity).length, 0);
  // The order check still applies.
  assert.throws(() => segments(SITES, [10, 0, 0, 10], 0, options), RangeError);
});

test('the package\'s version is the library\'s (include/voronoi.h)', () => {
  const pkg = JSON.parse(readFileSync(new URL('../package.json', import.meta.url), 'utf8'));
  const header = readFileSync(new URL('../../../include/voronoi.h', import.meta.url), 'utf8');
  const part = (name) => new RegExp(`^#define VORONOI_VERSION_${name} +([0-9]+) *$`, 'm').exec(header)[1];
  assert.equal(pkg.version, `${part('MAJOR')}.${part('MINOR')}.${part('PATCH')}`);
});
