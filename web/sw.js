// The page's service worker: keeps the site's files in one cache, so that the page
// loads and computes without a network after its first visit. Nothing else is fetched.
const CACHE = '@BROLVENT_CACHE@';
const FILES = ['./', '@BROLVENT_FILES@'];

self.addEventListener('install', event => {
  event.waitUntil(
    caches
      .open(CACHE)
      .then(cache => cache.addAll(FILES))
      .then(() => self.skipWaiting()),
  );
});

// An older build's cache goes once this one is in charge.
self.addEventListener('activate', event => {
  event.waitUntil(
    caches
      .keys()
      .then(names => Promise.all(names.filter(name => name !== CACHE).map(name => caches.delete(name))))
      .then(() => self.clients.claim()),
  );
});

// The site's own files come from the cache first; anything else goes to the network untouched.
self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches
      .open(CACHE)
      .then(cache => cache.match(request, { ignoreSearch: true }))
      .then(cached => cached || fetch(request)),
  );
});
