// Keeps the game playable offline: every file of the page is fetched from
// the network when there is one (so a new build is seen at once) and kept;
// without a network the kept copy answers.
const CACHE = 'quellix';

self.addEventListener('install', () => self.skipWaiting());
self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    try {
      const response = await fetch(request);
      if (response.ok) await cache.put(request.url.split('?')[0], response.clone());
      return response;
    } catch (offline) {
      const kept = await cache.match(request.url.split('?')[0]);
      if (kept) return kept;
      throw offline;
    }
  })());
});
