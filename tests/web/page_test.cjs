// The web build in a real browser: headless chromium as a phone (390x844,
// scale 3, touch). Waits are on the game's events (?events), never on time.
//   node tests/web/page_test.cjs BUILD_WEB_DIR   (screenshots go to BUILD_WEB_DIR/screenshots)
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const { PHONE, LANDSCAPE, startServer, launch, GamePage, decodePng, colourCount } = require('./browser.cjs');

const solutions = require('../fixtures/levels/solutions.json');
// Fractions of the screen with (0, 0) bottom left, as the solver writes them.
const [winX, winY] = solutions.levels[0].win;
const NEXT_BUTTON = [0.5, 0.822];  // the win panel's Next, from the top

const build = path.resolve(process.argv[2] || 'build-web');
const shots = path.join(build, 'screenshots');
let passed = 0, failed = 0;

function check(ok, what) {
  if (ok) ++passed;
  else ++failed;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
}

async function main() {
  fs.mkdirSync(shots, { recursive: true });
  const { server, url } = await startServer(path.join(build, 'web'));
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.emulate({ viewport: PHONE, userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) Mobile Quellix-test' });
    let game = new GamePage(page);
    await page.goto(url + '?events');

    // The first frame draws, and the picture is not blank.
    await game.kind('level_start', { level: 0 });
    const portrait = path.join(shots, 'portrait.png');
    await page.screenshot({ path: portrait });
    const picture = decodePng(fs.readFileSync(portrait));
    check(picture.width === 1170 && picture.height === 2532, `portrait screenshot is 1170x2532 (${picture.width}x${picture.height})`);
    check(colourCount(picture) > 50, `portrait screenshot is not blank (${colourCount(picture)} colours) ${portrait}`);
    const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    check(canvas[0] === 780 && canvas[1] === 1688, `canvas follows the window at devicePixelRatio 3 capped to 2 (${canvas})`);

    // A touch starts the level; a touch on level 1's recorded winning tap wins.
    await game.tap(0.5, 0.5);
    await game.event((e) => e.kind === 'ui_click' && /Start Button$/.test(e.object), 'ui_click Start Button');
    await game.kind('level_goal');
    await game.tap(winX, 1 - winY);
    const end = await game.kind('level_end', { level: 0 });
    check(end.win === true, 'the recorded winning tap wins level 1');

    // Next saves, and the save reaches IndexedDB.
    await game.kind('win_buttons_ready');
    await game.tap(...NEXT_BUTTON);
    await game.event((e) => e.kind === 'ui_click' && /Next Button$/.test(e.object), 'ui_click Next Button');
    const saved = await game.event((e) => e.kind === 'store_committed' && e.values.LEVEL === 1, 'store_committed LEVEL 1');
    await game.event((e) => e.kind === 'store_synced' && e.frame >= saved.frame, 'store_synced');
    check(true, 'Next saves level 2 and the save is copied to IndexedDB');
    const errorsBefore = game.errors.slice();

    // After a reload, level 2 loads.
    game = new GamePage(page);
    await page.reload();
    const loaded = await game.event((e) => e.kind === 'scene_loaded' && /level_0[12]\.json$/.test(e.path), 'scene_loaded of a level');
    check(/level_02\.json$/.test(loaded.path), `after a reload level 2 loads (${loaded.path})`);
    await game.kind('level_start', { level: 1 });

    // A landscape rotation: the canvas and the game follow, and the interface
    // is laid out inside the new screen (its start button takes a touch there).
    const resized = game.events.length;
    await page.setViewport(LANDSCAPE);
    const landscapeSize = await game.event((e) => e.kind === 'screen_resized' && e.width > e.height, 'screen_resized landscape', 120, resized);
    check(landscapeSize.width === 1688 && landscapeSize.height === 780, `the game sees the landscape screen (${landscapeSize.width}x${landscapeSize.height})`);
    const landscape = path.join(shots, 'landscape.png');
    await page.screenshot({ path: landscape });
    const wide = decodePng(fs.readFileSync(landscape));
    check(wide.width === 2532 && colourCount(wide) > 50, `landscape screenshot ${wide.width}x${wide.height}, not blank ${landscape}`);
    await game.tap(0.5, 0.5);
    await game.event((e) => e.kind === 'ui_click' && /Start Button$/.test(e.object), 'ui_click Start Button in landscape');
    check(true, 'in landscape the interface takes a touch inside the screen');

    // A hidden page (another tab, the phone's home screen) pauses the game as the background does.
    const hiding = game.events.length;
    await page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { value: true, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    const paused = await game.event((e) => e.kind === 'game_pause', 'game_pause', 120, hiding);
    check(paused.paused === true && paused.reason === 'background', `a hidden page pauses the game (${paused.reason})`);

    // Offline, the kept copy of the page starts the game again where it was.
    const errorsOnline = errorsBefore.concat(game.errors);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.setOfflineMode(true);
    game = new GamePage(page);
    await page.reload();
    const offline = await game.event((e) => e.kind === 'scene_loaded' && /levels\//.test(e.path), 'scene_loaded offline');
    check(/level_02\.json$/.test(offline.path), `offline, the page starts again at level 2 (${offline.path})`);
    await page.setOfflineMode(false);

    const errors = errorsOnline.concat(game.errors);
    check(errors.length === 0, 'the console shows no error' + (errors.length ? ': ' + errors.join(' | ') : ''));
  } finally {
    await browser.close();
    server.close();
  }
}

main().then(() => {
  console.log(`web: ${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}, (error) => {
  console.log(`FAIL ${error.message}`);
  console.log(`web: ${passed} passed, ${failed + 1} failed`);
  process.exit(1);
});
