// The demo page in a real browser (headless Chromium):
//
//   node demo_browser.mjs [--chromium PATH] [--web DIR] [--out DIR]
//
// Loads the page built by scripts/build-demo, adds sites by clicking,
// removes one by right-clicking, drags one, and checks that the page holds
// exactly those sites and draws as many segments as the package computes
// for them under node, with the same bits. Relaxes 100 sites for a few
// frames and checks them against relax() under node, and that a click
// stops the relaxation. Takes screenshots and checks
// that they show the diagram. Then measures (does not judge) the redraw
// time at 10^4 and 10^5 sites, once up to a pixel read back from the canvas
// and once as the time between frames that each redraw, and writes it to
// OUT/redraw.txt.
import assert from 'node:assert/strict';
import { createReadStream, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize, resolve, sep } from 'node:path';

import { cells, init, relax, segments } from '../../bindings/js/index.js';
import { launch } from './cdp_pipe.mjs';
import { decodePng } from './png.mjs';

const options = { chromium: 'chromium', web: 'build/web', out: 'build/web-test' };
for (let args = process.argv.slice(2); args.length > 0;) {
  const name = args.shift().replace(/^--/, '');
  if (!(name in options) || args.length === 0) {
    console.error('usage: demo_browser.mjs [--chromium PATH] [--web DIR] [--out DIR]');
    process.exit(2);
  }
  options[name] = args.shift();
}
const root = resolve(options.web);
mkdirSync(options.out, { recursive: true });

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.json': 'application/json', '.wasm': 'application/wasm' };

// Serves the built page, and nothing outside its folder, to this machine.
function serve() {
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = normalize(join(root, path === '/' ? 'index.html' : path));
    if (!file.startsWith(root + sep) || !TYPES[extname(file)]) {
      response.writeHead(404).end();
      return;
    }
    const stream = createReadStream(file);
    stream.on('error', () => response.writeHead(404).end());
    stream.on('open', () => {
      response.writeHead(200, { 'Content-Type': TYPES[extname(file)], 'Cache-Control': 'no-store' });
      stream.pipe(response);
    });
  });
  return new Promise((done) => server.listen(0, '127.0.0.1', () => done(server)));
}

// Pixels of the screenshot inside rect: how many are not white, and how
// many have the colours of the edges (blue) and the sites (red).
function inkIn(png, rect) {
  const { width, channels, pixels } = decodePng(png);
  let ink = 0;
  let blue = 0;
  let red = 0;
  for (let y = Math.ceil(rect.top) + 2; y < rect.top + rect.height - 2; ++y) {
    for (let x = Math.ceil(rect.left) + 2; x < rect.left + rect.width - 2; ++x) {
      const i = (y * width + x) * channels;
      const [r, g, b] = [pixels[i], pixels[i + 1], pixels[i + 2]];
      if (r < 245 || g < 245 || b < 245) ink += 1;
      if (b > r + 40) blue += 1;
      if (r > b + 60 && r > g + 60) red += 1;
    }
  }
  return { ink, blue, red };
}

const BOX = [0, 0, 1000, 1000];
const bits = (values) => Array.from(new Uint32Array(Float32Array.from(values).buffer));

async function main() {
  await init();
  const server = await serve();
  const browser = await launch(options.chromium);
  const report = [];
  try {
    const page = await browser.newPage();
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await page.evaluate('window.voronoiDemo.ready');
    const version = await page.evaluate("document.getElementById('version').textContent");
    const pkg = JSON.parse(readFileSync(new URL('../../bindings/js/package.json', import.meta.url), 'utf8'));
    assert.equal(version, pkg.version, 'the page shows the library version');

    const canvas = await page.evaluate("(() => { const r = document.getElementById('diagram').getBoundingClientRect(); const c = document.getElementById('diagram'); return { left: r.left + c.clientLeft, top: r.top + c.clientTop, width: c.clientWidth, height: c.clientHeight }; })()");
    const clip = { x: 0, y: 0, width: 860, height: Math.ceil(canvas.top + canvas.height + 40) };
    const first = await page.screenshot(clip);
    writeFileSync(join(options.out, 'demo.png'), first);
    const initial = inkIn(first, canvas);
    assert.ok(initial.blue > 2000 && initial.red > 100, `the first screenshot shows no diagram: ${JSON.stringify(initial)}`);

    const button = async (selector) => {
      const r = await page.evaluate(`(() => { const r = document.querySelector(${JSON.stringify(selector)}).getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; })()`);
      await page.click(...r);
    };
    await button('#clear');
    await page.evaluate('window.voronoiDemo.settled()');
    assert.equal(await page.evaluate('window.voronoiDemo.sites().length'), 0);

    // Clicks in canvas pixels; the page's world is [0, 1000]^2, y up.
    const clicks = [[100, 120], [400, 90], [650, 300], [220, 500], [520, 610], [700, 700], [300, 720]];
    const at = ([px, py]) => [canvas.left + (px * canvas.width) / 800, canvas.top + (py * canvas.height) / 800];
    for (const c of clicks) await page.click(...at(c));
    await page.click(...at(clicks[2]), 'right');
    const [fromX, fromY] = at(clicks[3]);
    const to = [260, 430];
    await page.mouse('mousePressed', fromX, fromY, 'left', 1);
    for (let step = 1; step <= 5; ++step) {
      const [x, y] = at([clicks[3][0] + ((to[0] - clicks[3][0]) * step) / 5, clicks[3][1] + ((to[1] - clicks[3][1]) * step) / 5]);
      await page.mouse('mouseMoved', x, y, 'left', 1);
    }
    await page.mouse('mouseReleased', ...at(to), 'left', 0);
    await page.evaluate('window.voronoiDemo.settled()');

    // The removed site's place is taken by the last one.
    const world = ([px, py]) => [(px / 800) * 1000, 1000 - (py / 800) * 1000];
    const expected = [clicks[0], clicks[1], clicks[6], to, clicks[4], clicks[5]].map(world);
    const sites = await page.evaluate('window.voronoiDemo.sites()');
    assert.equal(sites.length, expected.length, 'sites after the clicks');
    sites.forEach((s, i) => {
      assert.ok(Math.abs(s[0] - expected[i][0]) < 1e-6 && Math.abs(s[1] - expected[i][1]) < 1e-6, `site ${i}: ${s}, expected ${expected[i]}`);
    });
    const mine = segments(sites, BOX);
    const drawn = await page.evaluate('window.voronoiDemo.segmentsDrawn()');
    assert.equal(drawn, mine.length / 4, 'segments drawn = the library\'s count for the same sites');
    assert.deepEqual(bits(await page.evaluate('window.voronoiDemo.segments()')), bits(mine), 'the browser\'s bits are node\'s');
    const nonEmpty = cells(sites, BOX).filter((c) => c.length > 0).length;
    assert.equal(await page.evaluate('window.voronoiDemo.cellsFilled()'), nonEmpty, 'cells filled');
    assert.equal(nonEmpty, 6);
    const text = await page.evaluate("document.getElementById('stats').textContent");
    assert.match(text, new RegExp(`^6 sites, ${drawn} segments;`));
    const shot = await page.screenshot(clip);
    writeFileSync(join(options.out, 'demo-clicks.png'), shot);
    const clicked = inkIn(shot, canvas);
    assert.ok(clicked.blue > 500 && clicked.red >= 6 * 4, `the screenshot after the clicks is blank: ${JSON.stringify(clicked)}`);
    report.push(`clicks: 6 sites, ${drawn} segments drawn and ${nonEmpty} cells filled, as the package computes under node; screenshot ink ${JSON.stringify(clicked)}`);

    // Relax: one Lloyd step a frame until the button is pressed again.
    await button('button[data-count="100"]');
    await page.evaluate('window.voronoiDemo.settled()');
    const unrelaxed = await page.evaluate('window.voronoiDemo.sites()');
    await button('#relax');
    await page.evaluate('new Promise((done) => { const wait = () => (window.voronoiDemo.relaxSteps() >= 5 ? done() : requestAnimationFrame(wait)); wait(); })');
    assert.equal(await page.evaluate("document.getElementById('relax').getAttribute('aria-pressed')"), 'true');
    await button('#relax');
    await page.evaluate('window.voronoiDemo.settled()');
    assert.equal(await page.evaluate('window.voronoiDemo.relaxing()'), false, 'the second press stops the relaxation');
    const steps = await page.evaluate('window.voronoiDemo.relaxSteps()');
    const relaxed = await page.evaluate('window.voronoiDemo.sites()');
    assert.equal(relaxed.length, 100);
    assert.notDeepEqual(relaxed, unrelaxed, 'relaxing moves the sites');
    assert.deepEqual(bits(relaxed.flat()), bits(relax(unrelaxed, BOX, steps)), `the page's ${steps} steps are relax()'s under node`);
    const relaxedSegments = segments(relaxed, BOX);
    assert.deepEqual(bits(await page.evaluate('window.voronoiDemo.segments()')), bits(relaxedSegments), 'the relaxed sites\' segments are drawn');
    assert.equal(await page.evaluate('window.voronoiDemo.cellsFilled()'), 100, 'every relaxed cell filled');
    writeFileSync(join(options.out, 'demo-relaxed.png'), await page.screenshot(clip));
    await button('#relax');
    await page.click(...at([400, 400]));
    await page.evaluate('window.voronoiDemo.settled()');
    assert.equal(await page.evaluate('window.voronoiDemo.relaxing()'), false, 'a click in the diagram stops the relaxation');
    const stepsAtClick = await page.evaluate('window.voronoiDemo.relaxSteps()');
    await page.evaluate('new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)))');
    assert.equal(await page.evaluate('window.voronoiDemo.relaxSteps()'), stepsAtClick, 'no step after the click');
    report.push(`relax: ${steps} steps of 100 sites, as relax() computes them under node; a click stops it`);

    // Each kind of random sites through its button, then the redraw time.
    for (const [count, label, repeats] of [[10000, '10^4', 30], [100000, '10^5', 5]]) {
      for (const kind of ['uniform', 'clusters', 'grid']) {
        await page.evaluate(`document.getElementById('kind').value = ${JSON.stringify(kind)}`);
        await button(`button[data-count="${count}"]`);
        await page.evaluate('window.voronoiDemo.settled()');
        const pageSites = await page.evaluate('window.voronoiDemo.sites()');
        assert.equal(pageSites.length, count);
        const k = (await page.evaluate('window.voronoiDemo.segmentsDrawn()'));
        assert.equal(k, segments(pageSites, BOX).length / 4, `${kind} ${label}: segments drawn`);
        // The redraw of the segments alone, then with the cells filled.
        await page.evaluate('window.voronoiDemo.setFill(false)');
        const m = await page.evaluate(`window.voronoiDemo.measureRedraw(${repeats})`);
        const frameMs = await page.evaluate(`window.voronoiDemo.measureFrames(${repeats})`);
        await page.evaluate('window.voronoiDemo.setFill(true)');
        const f = await page.evaluate(`window.voronoiDemo.measureRedraw(${repeats})`);
        report.push(`redraw at ${label} ${kind} sites (${m.segments} segments), median of ${repeats}: ` +
          `${m.totalMs.toFixed(1)} ms painted (library call ${m.callMs.toFixed(1)} ms, drawing calls ${m.drawMs.toFixed(1)} ms); ` +
          `${frameMs.toFixed(1)} ms between frames that each redraw; with the cells filled ${f.totalMs.toFixed(1)} ms ` +
          `(cells ${f.cellsMs.toFixed(1)} ms, drawing calls ${f.drawMs.toFixed(1)} ms)`);
        if (count === 10000 && kind === 'uniform') writeFileSync(join(options.out, 'demo-10k.png'), await page.screenshot(clip));
      }
    }
    assert.deepEqual(page.errors, [], 'errors in the page');
  } finally {
    await browser.close();
    server.close();
  }
  writeFileSync(join(options.out, 'redraw.txt'), report.join('\n') + '\n');
  console.log(report.join('\n'));
  console.log('demo browser test: passed');
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
