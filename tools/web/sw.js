// Keeps the game's files so it starts and plays without a network after the first visit.
// The build writes the file list and a version that changes with any file.
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'tencards-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('tencards-') && n !== CACHE)
        .map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(CACHE).then((cache) =>
      cache.match(request, { ignoreSearch: request.mode === 'navigate' }).then((hit) => {
        if (hit) return hit;
        return fetch(request).catch(() =>
          request.mode === 'navigate' ? cache.match('./index.html') : Response.error());
      })));
});
