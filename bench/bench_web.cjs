#!/usr/bin/env node
// The web build's numbers, in Debian's headless chromium on localhost, as a
// phone (390x844, device scale 3, touch): the page's transfer size gzipped,
// the first frame's time from navigation, and the game's own step (App::Step,
// timed by the page with performance.now(): the browser has no thread CPU
// clock) at p95 over the frames of a level. Prints each goal and whether it was met.
//   node bench/bench_web.cjs [BUILD_WEB_DIR] [FRAMES]
'use strict';
const path = require('node:path');
const { PHONE, startServer, launch, GamePage } = require('../tests/web/browser.cjs');

const build = path.resolve(process.argv[2] || 'build-web');
const frames = Number(process.argv[3] || 300);

function percentile(values, p) {
  const sorted = values.slice().sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
}

function goal(name, value, unit, limit) {
  const met = value <= limit;
  console.log(`${name}: ${value.toFixed(unit === 'MB' ? 3 : 2)} ${unit} (goal <= ${limit} ${unit}) ${met ? 'met' : 'NOT met'}`);
  return met;
}

async function measure(url, query) {
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.emulate({ viewport: PHONE, userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile Quellix-bench' });
    const cdp = await page.target().createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    let bytes = 0;
    cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
    const game = new GamePage(page);
    await page.goto(url + '?events&no-offline' + query);
    await game.kind('level_start', { level: 0 });
    const firstFrame = await page.evaluate(() => Module.quellix.firstFrame);
    // Where the first frame's time went, from the page's marks (no goal).
    const marks = await page.evaluate(() => {
      const at = (name) => (performance.getEntriesByName(name)[0] || { startTime: NaN }).startTime;
      return { main: at('quellix-main'), started: at('quellix-started'), firstStep: Module.quellix.steps[0] };
    });
    const from = await page.evaluate(() => Module.quellix.steps.length);
    await page.waitForFunction((n) => Module.quellix.steps.length >= n, { timeout: 600000, polling: 'raf' }, from + frames);
    const steps = await page.evaluate((a, b) => Module.quellix.steps.slice(a, b), from, from + frames);
    return { bytes, firstFrame, marks, steps, errors: game.errors };
  } finally {
    await browser.close();
  }
}

async function main() {
  const { server, url } = await startServer(path.join(build, 'web'));
  try {
    const run = await measure(url, '');
    const lifted = await measure(url, '&dpr=3');
    const mb = run.bytes / 1e6;
    console.log(`web: ${frames} frames of level 1 in headless chromium (SwiftShader), 390x844 at device scale 3`);
    const ok = [
      goal('transfer size gzip', mb, 'MB', 2.0),
      goal('first frame', run.firstFrame / 1000, 's', 0.5),
      goal('step p95 (canvas at the page\'s cap, 2x)', percentile(run.steps, 0.95), 'ms', 1.0),
      goal('step p95 (canvas at 3x, ?dpr=3)', percentile(lifted.steps, 0.95), 'ms', 1.0),
    ];
    const m = run.marks;
    console.log(`first frame: program started at ${(m.main / 1000).toFixed(2)} s, App::Start took ${((m.started - m.main) / 1000).toFixed(2)} s, ` +
      `the first step ${m.firstStep.toFixed(1)} ms (no goal)`);
    console.log(`step median ${percentile(run.steps, 0.5).toFixed(2)} ms, max ${Math.max(...run.steps).toFixed(2)} ms`);
    if (run.errors.length) console.log('console errors: ' + run.errors.join(' | '));
    console.log(ok.every(Boolean) ? 'all goals met' : 'some goals not met');
  } finally {
    server.close();
  }
}

main().catch((error) => { console.error(error); process.exit(1); });
