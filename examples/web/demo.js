// The live diagram: the sites live in a flat Float64Array in world
// coordinates (the square [0, 1000]^2, y up); every change schedules one
// redraw for the next frame, which calls the library, fills each site's
// cell (when asked) and strokes all of the segments. Relaxing moves the
// sites one Lloyd step a frame and redraws in the same frame.
import { cells, init, relax, segments } from './voronoi/index.js';
import { randomSites } from './random-sites.js';

const WORLD = 1000;
const BOX = [0, 0, WORLD, WORLD];
const PICK_RADIUS = 8; // pixels

const canvas = document.getElementById('diagram');
const stats = document.getElementById('stats');
const context = canvas.getContext('2d', { alpha: false });
const size = canvas.clientWidth || canvas.width;
const ratio = window.devicePixelRatio || 1;
canvas.width = Math.round(size * ratio);
canvas.height = Math.round(size * ratio);
const scale = (canvas.width / WORLD);

const state = {
  sites: new Float64Array(256),
  count: 0,
  segments: new Float32Array(0),
  cells: null,
  segmentsDrawn: 0,
  cellsFilled: 0,
  callMs: 0,
  cellsMs: 0,
  drawMs: 0,
  dragged: -1,
  pending: false,
  relaxing: false,
  relaxFrame: 0,
  relaxSteps: 0,
  relaxMs: 0,
  version: '',
};

function toWorld(event) {
  // The drawing area: inside the border.
  const rect = canvas.getBoundingClientRect();
  const x = ((event.clientX - rect.left - canvas.clientLeft) / canvas.clientWidth) * WORLD;
  const y = WORLD - ((event.clientY - rect.top - canvas.clientTop) / canvas.clientHeight) * WORLD;
  return [Math.min(WORLD, Math.max(0, x)), Math.min(WORLD, Math.max(0, y))];
}

function addSite(x, y) {
  if (2 * state.count + 2 > state.sites.length) {
    const grown = new Float64Array(state.sites.length * 2);
    grown.set(state.sites);
    state.sites = grown;
  }
  state.sites[2 * state.count] = x;
  state.sites[2 * state.count + 1] = y;
  return state.count++;
}

function removeSite(i) {
  // The last site takes the removed one's place: order does not matter here.
  state.count -= 1;
  state.sites[2 * i] = state.sites[2 * state.count];
  state.sites[2 * i + 1] = state.sites[2 * state.count + 1];
}

// The site nearest to (x, y) within the pick radius, or -1.
function siteAt(x, y) {
  const radius = (PICK_RADIUS * ratio) / scale;
  let best = -1;
  let bestDistance = radius * radius;
  for (let i = 0; i < state.count; ++i) {
    const dx = state.sites[2 * i] - x;
    const dy = state.sites[2 * i + 1] - y;
    const d = dx * dx + dy * dy;
    if (d <= bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

const fillBox = document.getElementById('fill');

function compute() {
  const sites = state.sites.subarray(0, 2 * state.count);
  const start = performance.now();
  state.segments = segments(sites, BOX);
  state.callMs = performance.now() - start;
  const cellsStart = performance.now();
  state.cells = fillBox.checked ? cells(sites, BOX, 0, { csr: true }) : null;
  state.cellsMs = performance.now() - cellsStart;
}

// A light colour of its own for each site: hues a golden angle apart.
const cellColour = (i) => `hsl(${(i * 137.508) % 360}, 70%, 86%)`;

function fillCells() {
  let filled = 0;
  if (state.cells !== null) {
    const { offsets, vertices } = state.cells;
    for (let i = 0; i + 1 < offsets.length; ++i) {
      const from = offsets[i];
      const to = offsets[i + 1];
      if (to === from) continue;
      context.beginPath();
      context.moveTo(vertices[2 * from] * scale, (WORLD - vertices[2 * from + 1]) * scale);
      for (let v = from + 1; v < to; ++v) context.lineTo(vertices[2 * v] * scale, (WORLD - vertices[2 * v + 1]) * scale);
      context.closePath();
      context.fillStyle = cellColour(i);
      context.fill();
      filled += 1;
    }
  }
  state.cellsFilled = filled;
}

function draw() {
  const start = performance.now();
  const s = state.segments;
  context.fillStyle = '#ffffff';
  context.fillRect(0, 0, canvas.width, canvas.height);
  fillCells();
  context.beginPath();
  let drawn = 0;
  for (let j = 0; j < s.length; j += 4) {
    context.moveTo(s[j] * scale, (WORLD - s[j + 1]) * scale);
    context.lineTo(s[j + 2] * scale, (WORLD - s[j + 3]) * scale);
    drawn += 1;
  }
  context.strokeStyle = '#1f5fa8';
  context.lineWidth = ratio;
  context.stroke();
  const dot = state.count > 20000 ? ratio : 3 * ratio;
  context.fillStyle = '#c0392b';
  for (let i = 0; i < state.count; ++i) {
    const x = state.sites[2 * i] * scale;
    const y = (WORLD - state.sites[2 * i + 1]) * scale;
    context.fillRect(x - dot / 2, y - dot / 2, dot, dot);
  }
  state.segmentsDrawn = drawn;
  state.drawMs = performance.now() - start;
}

function showStats() {
  stats.textContent =
    `${state.count.toLocaleString('en')} sites, ${state.segmentsDrawn.toLocaleString('en')} segments; ` +
    `library call ${state.callMs.toFixed(2)} ms` +
    (state.cells !== null ? `, cells ${state.cellsMs.toFixed(2)} ms` : '') +
    `, drawing ${state.drawMs.toFixed(2)} ms` +
    (state.relaxSteps > 0 ? `; relax step ${state.relaxSteps}: ${state.relaxMs.toFixed(2)} ms` : '');
}

function redraw() {
  state.pending = false;
  compute();
  draw();
  showStats();
}

let settledWaiters = [];
function schedule() {
  if (state.pending) return;
  state.pending = true;
  requestAnimationFrame(() => {
    redraw();
    const waiters = settledWaiters;
    settledWaiters = [];
    for (const resolve of waiters) resolve();
  });
}

const relaxButton = document.getElementById('relax');

// One Lloyd step of every site, then the redraw, each frame until stopped
// (or until no site moves any more).
function relaxStep() {
  const sites = state.sites.subarray(0, 2 * state.count);
  const start = performance.now();
  let moved;
  try {
    moved = relax(sites, BOX);
  } catch (error) {
    setRelaxing(false);
    throw error;
  }
  state.relaxMs = performance.now() - start;
  const still = moved.every((v, j) => v === sites[j]);
  sites.set(moved);
  state.relaxSteps += 1;
  redraw();
  if (still) setRelaxing(false);
  else state.relaxFrame = requestAnimationFrame(relaxStep);
}

function setRelaxing(on) {
  if (on !== state.relaxing) {
    if (on) state.relaxFrame = requestAnimationFrame(relaxStep);
    else cancelAnimationFrame(state.relaxFrame);
    state.relaxing = on;
  }
  relaxButton.setAttribute('aria-pressed', String(on));
  relaxButton.textContent = on ? 'Stop relaxing' : 'Relax';
}
relaxButton.addEventListener('click', () => {
  if (!state.relaxing) state.relaxSteps = 0;
  setRelaxing(!state.relaxing);
});

// Editing the sites stops the relaxation: the edit is what was asked for.
canvas.addEventListener('pointerdown', (event) => {
  if (event.button !== 0) return;
  setRelaxing(false);
  const [x, y] = toWorld(event);
  const hit = siteAt(x, y);
  state.dragged = hit >= 0 ? hit : addSite(x, y);
  canvas.setPointerCapture(event.pointerId);
  schedule();
});
canvas.addEventListener('pointermove', (event) => {
  if (state.dragged < 0) return;
  const [x, y] = toWorld(event);
  state.sites[2 * state.dragged] = x;
  state.sites[2 * state.dragged + 1] = y;
  schedule();
});
const endDrag = () => {
  state.dragged = -1;
};
canvas.addEventListener('pointerup', endDrag);
canvas.addEventListener('pointercancel', endDrag);
canvas.addEventListener('contextmenu', (event) => {
  event.preventDefault();
  setRelaxing(false);
  const hit = siteAt(...toWorld(event));
  if (hit >= 0) {
    removeSite(hit);
    schedule();
  }
});

function setSites(flat) {
  setRelaxing(false);
  state.relaxSteps = 0;
  state.sites = new Float64Array(Math.max(256, flat.length));
  state.sites.set(flat);
  state.count = flat.length / 2;
  state.dragged = -1;
  schedule();
}

let seed = 1;
for (const button of document.querySelectorAll('button[data-count]')) {
  button.addEventListener('click', () => {
    const kind = document.getElementById('kind').value;
    const count = Number(button.dataset.count);
    // Filling 10^4 cells and more takes several frames: off, until asked for.
    if (count >= 10000) fillBox.checked = false;
    setSites(randomSites(kind, count, seed++));
  });
}
document.getElementById('clear').addEventListener('click', () => setSites(new Float64Array(0)));
fillBox.addEventListener('change', schedule);

const median = (values) => values.slice().sort((a, b) => a - b)[values.length >> 1];

// For tests and measurements from outside (the browser test drives it).
window.voronoiDemo = {
  ready: null,
  get version() {
    return state.version;
  },
  sites: () => Array.from({ length: state.count }, (_, i) => [state.sites[2 * i], state.sites[2 * i + 1]]),
  segmentsDrawn: () => state.segmentsDrawn,
  segments: () => Array.from(state.segments),
  cellsFilled: () => state.cellsFilled,
  relaxing: () => state.relaxing,
  relaxSteps: () => state.relaxSteps,
  setFill(on) {
    fillBox.checked = on;
    schedule();
    return this.settled();
  },
  settled: () => (state.pending ? new Promise((resolve) => settledWaiters.push(resolve)) : Promise.resolve()),
  // Median times of `times` full redraws, each finished by reading a pixel
  // back, so that the canvas has really been painted.
  measureRedraw(times) {
    const call = [];
    const cellCalls = [];
    const drawing = [];
    const total = [];
    for (let i = 0; i < times; ++i) {
      const start = performance.now();
      redraw();
      context.getImageData(0, 0, 1, 1);
      total.push(performance.now() - start);
      call.push(state.callMs);
      cellCalls.push(state.cellsMs);
      drawing.push(state.drawMs);
    }
    return { sites: state.count, segments: state.segmentsDrawn, callMs: median(call), cellsMs: median(cellCalls), drawMs: median(drawing), totalMs: median(total) };
  },
  // The median time between frames when every frame redraws, as in a drag.
  measureFrames(frames) {
    return new Promise((resolve) => {
      const stamps = [];
      const frame = (now) => {
        stamps.push(now);
        if (stamps.length > frames) {
          resolve(median(stamps.slice(1).map((t, i) => t - stamps[i])));
          return;
        }
        redraw();
        requestAnimationFrame(frame);
      };
      requestAnimationFrame(frame);
    });
  },
};

async function start() {
  const [, pkg] = await Promise.all([init(), fetch('./voronoi/package.json').then((r) => r.json())]);
  state.version = pkg.version;
  document.getElementById('version').textContent = pkg.version;
  setSites(randomSites('uniform', 100, 2024));
  await window.voronoiDemo.settled();
}
window.voronoiDemo.ready = start().catch((error) => {
  stats.textContent = `failed to start: ${error.message}`;
  throw error;
});
