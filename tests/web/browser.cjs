// Drives the web build in Debian's chromium, headless, over the DevTools
// protocol (puppeteer-core), as a phone: the page, its events stream on the
// console (?events) and real touches. Shared by the browser test and the
// web benchmark.
'use strict';
const { createRequire } = require('node:module');
const { inflateSync } = require('node:zlib');
const path = require('node:path');

const cache = process.env.QUELLIX_WEB_CACHE ||
  path.join(process.env.XDG_CACHE_HOME || path.join(require('node:os').homedir(), '.cache'), 'quellix-web');
const puppeteer = createRequire(path.join(cache, 'node', 'package.json'))('puppeteer-core');

const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const LANDSCAPE = { ...PHONE, width: 844, height: 390, isLandscape: true };

async function startServer(dir) {
  const { serve } = await import(path.join(__dirname, '..', '..', 'scripts', 'web', 'serve.mjs'));
  const server = await serve({ dir, host: '127.0.0.1', port: Number(process.env.QUELLIX_WEB_PORT || 0) });
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

async function launch() {
  return puppeteer.launch({
    executablePath: process.env.QUELLIX_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    pipe: true,  // the protocol over a pipe: no port of its own
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
      '--autoplay-policy=no-user-gesture-required', '--disable-dev-shm-usage'],
  });
}

// A page whose console is read: events (JSON lines with "kind"), log lines and errors.
class GamePage {
  constructor(page) {
    this.page = page;
    this.events = [];
    this.errors = [];
    this.waiters = [];
    page.on('console', (message) => {
      const text = message.text();
      if (message.type() === 'error') this.errors.push(text);
      if (text.startsWith('{')) {
        try {
          const event = JSON.parse(text);
          if (event.kind) this.add(event);
        } catch (notJson) { /* a log line that starts with a brace */ }
      }
    });
    page.on('pageerror', (error) => this.errors.push(String(error && error.stack || error)));
  }

  add(event) {
    this.events.push(event);
    this.waiters = this.waiters.filter((w) => !(w.test(event) && (w.done(event), true)));
  }

  // The first event from index `from` on that passes `test`; fails after `seconds`
  // (a bound on a broken build, not a wait for the game).
  event(test, what, seconds = 120, from = 0) {
    const seen = this.events.slice(from).find(test);
    if (seen) return Promise.resolve(seen);
    return new Promise((done, fail) => {
      const timer = setTimeout(() => fail(new Error(`no ${what} event in ${seconds} s; events: ` +
        this.events.slice(-8).map((e) => e.kind).join(', ') + (this.errors.length ? '; errors: ' + this.errors.join(' | ') : ''))), seconds * 1000);
      this.waiters.push({ test, done: (e) => { clearTimeout(timer); done(e); } });
    });
  }

  kind(kind, fields = {}, from = 0) {
    return this.event((e) => e.kind === kind && Object.entries(fields).every(([k, v]) => e[k] === v),
      kind + (Object.keys(fields).length ? ' ' + JSON.stringify(fields) : ''), 120, from);
  }

  // A touch at a fraction of the viewport, (0, 0) top left: down and up sent
  // together, so they land in one of the page's frames (headless frames are
  // slow, and a touch held past 0.2 s is no tap).
  async tap(fx, fy) {
    const v = this.page.viewport();
    const point = { x: Math.round(fx * v.width), y: Math.round(fy * v.height), radiusX: 1, radiusY: 1, force: 1, id: 0 };
    const session = this.session || (this.session = await this.page.target().createCDPSession());
    await Promise.all([
      session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] }),
      session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] }),
    ]);
  }
}

// Decodes an 8-bit RGB(A) PNG (a screenshot) into {width, height, channels, pixels}.
function decodePng(buffer) {
  let pos = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (pos < buffer.length) {
    const length = buffer.readUInt32BE(pos), type = buffer.toString('ascii', pos + 4, pos + 8);
    const data = buffer.subarray(pos + 8, pos + 8 + length);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0); height = data.readUInt32BE(4);
      channels = { 2: 3, 6: 4 }[data[9]];
      if (data[8] !== 8 || !channels) throw new Error('decodePng: only 8-bit RGB or RGBA');
    } else if (type === 'IDAT') idat.push(data);
    pos += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(idat)), stride = width * channels;
  const pixels = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)], row = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? pixels[y * stride + x - channels] : 0, b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      let v = row[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      pixels[y * stride + x] = v & 255;
    }
  }
  return { width, height, channels, pixels };
}

// How many distinct colours (quantised to 4 bits a channel) a picture has.
function colourCount(png) {
  const seen = new Set();
  const { pixels, channels } = png;
  for (let i = 0; i < pixels.length; i += channels * 7)
    seen.add(((pixels[i] >> 4) << 8) | ((pixels[i + 1] >> 4) << 4) | (pixels[i + 2] >> 4));
  return seen.size;
}

module.exports = { PHONE, LANDSCAPE, startServer, launch, GamePage, decodePng, colourCount };
