// The page around the game: its arguments from the address, the loading
// bar, the store's copy in IndexedDB, sound unlocked by the first touch,
// the safe area, a hidden page and the offline copy.
(function () {
  'use strict';
  const params = new URLSearchParams(location.search);
  // ?events: the events stream on the console, one JSON object a line, as --events prints it.
  // ?args=--lang%20ar: further arguments, as on the command line.
  const args = ['play'];
  if (params.has('events')) args.push('--events');
  if (params.get('args')) args.push(...params.get('args').trim().split(/\s+/).filter(Boolean));

  // The program compiles while it downloads, asked for here rather than by
  // quellix.js once that has arrived and run (index.html asks for the data
  // early too). A server that does not say application/wasm costs the
  // streaming: the program is then fetched again and compiled whole.
  const PROGRAM = 'quellix.wasm';
  const compiled = WebAssembly.compileStreaming
    ? WebAssembly.compileStreaming(fetch(PROGRAM, { credentials: 'same-origin' })).catch(compileWhole)
    : compileWhole();
  function compileWhole() {
    return fetch(PROGRAM, { credentials: 'same-origin' })
      .then((response) => (response.ok ? response.arrayBuffer() : Promise.reject(new Error(PROGRAM + ': ' + response.status))))
      .then((bytes) => WebAssembly.compile(bytes));
  }
  function instantiateWasm(imports, receive) {
    compiled.then((module) => WebAssembly.instantiate(module, imports)).then((instance) => receive(instance), (error) => {
      console.error('[error] Quellix cannot start: ' + error);
      status.textContent = 'Quellix cannot start: ' + error.message;
    });
    return {};
  }

  const canvas = document.getElementById('canvas');
  const fill = document.getElementById('fill');
  const status = document.getElementById('status');
  const loading = document.getElementById('loading');
  const quellix = { steps: [], firstFrame: 0, safeArea: [0, 0, 0, 0], syncStore };

  // Top, bottom, left, right in CSS pixels, from env(safe-area-inset-*).
  function readSafeArea() {
    const s = getComputedStyle(document.getElementById('safe-area'));
    quellix.safeArea = [s.paddingTop, s.paddingBottom, s.paddingLeft, s.paddingRight].map((v) => parseFloat(v) || 0);
  }
  readSafeArea();
  addEventListener('resize', readSafeArea);
  addEventListener('orientationchange', readSafeArea);

  // The data folder lives in IndexedDB: read before the game starts, written after each commit.
  const STORE = '/libsdl';
  let syncing = false, again = false;
  function syncStore() {
    if (syncing) { again = true; return; }
    syncing = true;
    Module.FS.syncfs(false, (error) => {
      syncing = false;
      if (Module._quellix_web_store_synced) Module._quellix_web_store_synced(error ? 0 : 1, 0);
      if (again) { again = false; syncStore(); }
    });
  }
  // IndexedDB is opened as soon as quellix.js has run, while the program
  // still compiles; the files are read into memory once it can hold them.
  function openStore() {
    Module.IDBFS.getDB(STORE, () => {});  // kept open for the mount; a failure shows there
  }
  function mountStore() {
    Module.FS.mkdir(STORE);
    Module.FS.mount(Module.IDBFS, {}, STORE);
    Module.addRunDependency('store');
    Module.FS.syncfs(true, (error) => {
      if (error) console.warn('[warning] The saved progress could not be read from IndexedDB; starting afresh');
      Module.removeRunDependency('store');
    });
  }

  // Browsers keep sound locked until a gesture: the first touch, click or key unlocks it.
  function unlockAudio() {
    const sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state !== 'running') sdl.audioContext.resume();
  }
  for (const kind of ['touchend', 'pointerdown', 'keydown'])
    addEventListener(kind, unlockAudio, { capture: true, passive: true });
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());

  // A hidden page gets no frames: one more frame lets the game see it leave and pause.
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) setTimeout(() => Module._quellix_web_step_once && Module._quellix_web_step_once(), 0);
  });

  function show(fraction, text) {
    fill.style.width = Math.round(Math.max(0, Math.min(1, fraction)) * 100) + '%';
    if (text) status.textContent = text;
  }

  const logLevel = /^\[(error|exception)\]/;
  window.Module = {
    canvas,
    arguments: args,
    quellix,
    // devicePixelRatio above 2 costs fill for little to see: ?dpr=3 lifts the cap.
    maxPixelRatio: Number(params.get('dpr')) || 2,
    print: (line) => console.log(line),
    printErr: (line) => (logLevel.test(line) ? console.error(line) : line.startsWith('[warning]') ? console.warn(line) : console.log(line)),
    preInit: [openStore],
    preRun: [mountStore],
    instantiateWasm,
    onRuntimeInitialized: () => { quellix.started = performance.now(); },
    // "Downloading data... (done/total)" while the data arrives; the program comes first.
    setStatus: (text) => {
      const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (m) show(0.2 + 0.8 * (Number(m[1]) / Number(m[2])), 'Loading…');
      else if (text) show(0.1, 'Loading…');
      // All arrived: without a status to show, emscripten starts the program
      // at once rather than after two timers.
      if (m && m[1] === m[2]) delete Module.setStatus;
    },
    onFirstFrame: () => { show(1); loading.classList.add('done'); },
    onAbort: (what) => { status.textContent = 'Quellix stopped: ' + what; loading.classList.remove('done'); },
  };

  if ('serviceWorker' in navigator && !params.has('no-offline'))
    addEventListener('load', () => navigator.serviceWorker.register('sw.js').catch(() => {}));
})();
