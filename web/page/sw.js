// Keeps the game playable offline: the whole page is kept at the first
// visit, and every file is fetched from the network when there is one (so a
// new build is seen at once) and kept again; without a network the kept
// copy answers.
const CACHE = 'quellix';
const PAGE = ['./', 'page.js', 'page.css', 'quellix.js', 'quellix.wasm', 'quellix.data', 'manifest.webmanifest', 'icon.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(PAGE)).then(() => self.skipWaiting()));
});
self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  const key = request.url.split('?')[0].replace(/\/index\.html$/, '/');
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    try {
      const response = await fetch(request);
      if (response.ok) await cache.put(key, response.clone());
      return response;
    } catch (offline) {
      const kept = await cache.match(key);
      if (kept) return kept;
      throw offline;
    }
  })());
});
