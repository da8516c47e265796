// Checking the caller's arguments and turning them into the 32-bit floats
// that the library takes, as the Python binding does: the box finite and in
// order, minDistance not NaN, the sites finite unless allowNonFinite. Values
// are checked after rounding to float32, as the library sees them: 1e39 is
// finite in JavaScript but infinite there.

import { MAX_SITES } from './bounds.js';

export { MAX_SITES };

const BOX_ORDER = '[xmin, ymin, xmax, ymax] with xmin < xmax and ymin < ymax';

function describe(value) {
  if (value === null) return 'null';
  if (Array.isArray(value)) return 'an array';
  if (ArrayBuffer.isView(value)) return `a ${value.constructor.name}`;
  return typeof value === 'object' ? `a ${value.constructor?.name ?? 'object'}` : `a ${typeof value}`;
}

function isArrayLike(value) {
  return Array.isArray(value) || (ArrayBuffer.isView(value) && !(value instanceof DataView));
}

function notFinite(name, value) {
  return new RangeError(
    `${name} (${value}) is not finite as a 32-bit float ` +
      '(pass { allowNonFinite: true } to hand such values to the library)');
}

// A number argument as the float32 the library gets.
export function number(value, name, allowNonFinite) {
  if (typeof value !== 'number') throw new TypeError(`${name} must be a number, not ${describe(value)}`);
  const rounded = Math.fround(value);
  if (!allowNonFinite && !Number.isFinite(rounded)) throw notFinite(name, value);
  return rounded;
}

// The box as [xmin, ymin, xmax, ymax] in float32: finite, in this order.
export function box(value) {
  if (!isArrayLike(value)) throw new TypeError(`box must be ${BOX_ORDER}, not ${describe(value)}`);
  if (value.length !== 4) throw new RangeError(`box must be ${BOX_ORDER}: four numbers, got ${value.length}`);
  const names = ['xmin', 'ymin', 'xmax', 'ymax'];
  const b = names.map((n, i) => number(value[i], `box ${n}`, true));
  b.forEach((v, i) => {
    if (!Number.isFinite(v)) throw new RangeError(`box ${names[i]} is ${value[i]} as a 32-bit float; the box must be finite`);
  });
  if (!(b[0] < b[2]) || !(b[1] < b[3])) {
    throw new RangeError(`box must be ${BOX_ORDER}, got [${Array.from(value).join(', ')}]` +
      (b[0] === b[2] || b[1] === b[3] ? ' (no extent as 32-bit floats)' : '') +
      '; note that the C function and voronoi-cli take the other order, x range then y range');
  }
  return b;
}

// minDistance as a float32: any number but NaN (an infinite one leaves out
// every edge).
export function minDistance(value) {
  const d = number(value, 'minDistance', true);
  if (Number.isNaN(d)) throw new RangeError('minDistance is NaN');
  return d;
}

function siteCount(n) {
  if (n > MAX_SITES) throw new RangeError(`${n} sites; the library takes at most ${MAX_SITES}`);
  return n;
}

// The number of sites in points: a flat Float32Array/Float64Array of x, y
// pairs, or an array of [x, y] pairs.
export function sitesCount(points) {
  if (points instanceof Float32Array || points instanceof Float64Array) {
    if (points.length % 2 !== 0) {
      throw new RangeError(`points must hold x, y pairs: a ${points.constructor.name} of odd length ${points.length}`);
    }
    return siteCount(points.length / 2);
  }
  if (Array.isArray(points)) return siteCount(points.length);
  throw new TypeError(
    `points must be a Float32Array or Float64Array of x, y pairs, or an array of [x, y], not ${describe(points)}`);
}

// Writes the sites into xs and ys (float32 views of n values each) and
// checks them as the library will see them.
export function writeSites(points, xs, ys, allowNonFinite) {
  const n = xs.length;
  if (Array.isArray(points)) {
    for (let i = 0; i < n; ++i) {
      const p = points[i];
      if (!isArrayLike(p)) throw new TypeError(`points[${i}] must be an [x, y] pair, not ${describe(p)}`);
      if (p.length !== 2) throw new RangeError(`points[${i}] must be an [x, y] pair, got ${p.length} values`);
      const x = p[0];
      const y = p[1];
      if (typeof x !== 'number') throw new TypeError(`points[${i}] x must be a number, not ${describe(x)}`);
      if (typeof y !== 'number') throw new TypeError(`points[${i}] y must be a number, not ${describe(y)}`);
      xs[i] = x;
      ys[i] = y;
    }
  } else {
    for (let i = 0; i < n; ++i) {
      xs[i] = points[2 * i];
      ys[i] = points[2 * i + 1];
    }
  }
  if (allowNonFinite) return;
  for (let i = 0; i < n; ++i) {
    if (!Number.isFinite(xs[i])) throw notFinite(`points[${i}] x`, pointValue(points, i, 0));
    if (!Number.isFinite(ys[i])) throw notFinite(`points[${i}] y`, pointValue(points, i, 1));
  }
}

function pointValue(points, i, axis) {
  return Array.isArray(points) ? points[i][axis] : points[2 * i + axis];
}

// The options argument: { allowNonFinite, csr } with the defaults false;
// csr only where the function has that form.
export function options(value, withCsr = false) {
  if (value === undefined) return { allowNonFinite: false, csr: false };
  if (value === null || typeof value !== 'object') {
    throw new TypeError(`options must be an object, not ${describe(value)}`);
  }
  const flag = (name) => {
    const v = value[name] ?? false;
    if (typeof v !== 'boolean') throw new TypeError(`options.${name} must be a boolean, not ${describe(v)}`);
    return v;
  };
  return { allowNonFinite: flag('allowNonFinite'), csr: withCsr ? flag('csr') : false };
}

// A query coordinate, kept in double precision: any number, NaN included
// (a query with a NaN finds no site).
export function coordinate(value, name) {
  if (typeof value !== 'number') throw new TypeError(`${name} must be a number, not ${describe(value)}`);
  return value;
}

// A count of steps: an integer from 0 to 2**31 - 1.
export function iterations(value) {
  if (typeof value !== 'number') throw new TypeError(`iterations must be a number, not ${describe(value)}`);
  if (!Number.isInteger(value) || value < 0 || value > 2 ** 31 - 1) {
    throw new RangeError(`iterations must be an integer from 0 to 2**31 - 1, got ${value}`);
  }
  return value;
}

// A site index of a diagram of n sites.
export function siteIndex(value, n) {
  if (typeof value !== 'number') throw new TypeError(`the site index must be a number, not ${describe(value)}`);
  if (!Number.isInteger(value) || value < 0 || value >= n) {
    throw new RangeError(`site index ${value} is not an integer from 0 to ${n - 1}`);
  }
  return value;
}
