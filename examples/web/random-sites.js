// Seeded random site sets in the square [0, size]^2, the same in every
// browser and in node: uniform, Gaussian clusters and a regular grid.

// mulberry32: a small 32-bit generator, uniform in [0, 1).
function generator(seed) {
  let s = seed >>> 0;
  return () => {
    s = (s + 0x6d2b79f5) >>> 0;
    let t = s;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

export const KINDS = ['uniform', 'clusters', 'grid'];

// n sites of the given kind as a flat Float64Array of x, y pairs.
export function randomSites(kind, n, seed = 1, size = 1000) {
  const random = generator(seed);
  const out = new Float64Array(2 * n);
  if (kind === 'uniform') {
    for (let i = 0; i < 2 * n; ++i) out[i] = random() * size;
  } else if (kind === 'clusters') {
    const centres = Math.max(1, Math.round(Math.sqrt(n) / 4));
    const cx = Array.from({ length: centres }, () => size * (0.1 + 0.8 * random()));
    const cy = Array.from({ length: centres }, () => size * (0.1 + 0.8 * random()));
    const spread = size / 40;
    for (let i = 0; i < n; ++i) {
      const c = Math.floor(random() * centres);
      // Box-Muller: two normal deviates.
      const r = Math.sqrt(-2 * Math.log(1 - random())) * spread;
      const a = 2 * Math.PI * random();
      out[2 * i] = Math.min(size, Math.max(0, cx[c] + r * Math.cos(a)));
      out[2 * i + 1] = Math.min(size, Math.max(0, cy[c] + r * Math.sin(a)));
    }
  } else if (kind === 'grid') {
    const side = Math.ceil(Math.sqrt(n));
    const step = size / side;
    for (let i = 0; i < n; ++i) {
      out[2 * i] = (i % side + 0.5) * step;
      out[2 * i + 1] = (Math.floor(i / side) + 0.5) * step;
    }
  } else {
    throw new RangeError(`unknown kind of sites: ${kind}`);
  }
  return out;
}
