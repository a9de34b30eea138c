// The offline worker: keeps the page's files, so that after the first visit the page starts
// with no network. A build has a version of its own and the digest of each of its files. A new
// version fetches its files past the browser's HTTP cache and keeps them only if every one is
// that build's own (else it waits for a later visit, and the old version stays); it then waits,
// so that an open page keeps running on the files it started with, and takes over when the page
// is next opened or reloaded (page.js asks it to, since a reloaded page would keep the old one).
'use strict';
const kVersion = '@VERSION@';
// Each file's address, and the first 16 hex digits of its SHA-256.
const kFiles = { '@FILES@': '' };
const kCache = 'playden-' + kVersion;

async function digest(bytes) {
  const sum = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(sum.subarray(0, 8), (b) => b.toString(16).padStart(2, '0')).join('');
}

self.addEventListener('install', (e) => {
  e.waitUntil(caches.open(kCache).then((cache) => Promise.all(Object.entries(kFiles).map(async ([url, sum]) => {
    const response = await fetch(new Request(url, { cache: 'reload' }));
    if (!response.ok) throw new Error(`${url}: ${response.status}`);
    if ((await digest(await response.clone().arrayBuffer())) !== sum) throw new Error(`${url} is not this build's`);
    await cache.put(url, response);
  }))).catch((error) => caches.delete(kCache).then(() => { throw error; })));
});

self.addEventListener('activate', (e) => {
  e.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('playden-') && n !== kCache).map((n) => caches.delete(n)))));
});

// A page that opens while a new version waits starts it (page.js) and opens again on it.
self.addEventListener('message', (e) => {
  if (e.data === 'start') self.skipWaiting();
});

// The page's own files come from this version's cache, anything else from the network.
self.addEventListener('fetch', (e) => {
  const url = new URL(e.request.url);
  if (e.request.method !== 'GET' || url.origin !== location.origin) return;
  e.respondWith(caches.match(e.request, { cacheName: kCache, ignoreSearch: true }).then((hit) => hit || fetch(e.request)));
});
