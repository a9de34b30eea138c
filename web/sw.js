// The offline worker: keeps the page's files, so that after the first visit the page starts
// with no network. A new build has a new version; its files replace the old ones in one step.
'use strict';
const kVersion = '@VERSION@';
const kFiles = ['@FILES@'];
const kCache = 'playden-' + kVersion;

self.addEventListener('install', (e) => {
  e.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (e) => {
  e.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('playden-') && n !== kCache).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The page's own files come from the cache, anything else from the network.
self.addEventListener('fetch', (e) => {
  const url = new URL(e.request.url);
  if (e.request.method !== 'GET' || url.origin !== location.origin) return;
  e.respondWith(caches.open(kCache).then((cache) => cache.match(e.request, { ignoreSearch: true })
    .then((hit) => hit || fetch(e.request))));
});
