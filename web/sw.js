// The page's service worker: keeps the site's files, so that the page loads and computes without a
// network after its first visit, and makes every new build reach its users whole.
//
// - A build's files are fetched past the browser's HTTP cache and each is checked against the
//   SHA-256 the build wrote below: a stale, wrong or half-uploaded file fails the install, and the
//   build in use stays until a later visit finds the new one whole.
// - A new build takes over as soon as it is kept, but only for pages loaded from then on: each open
//   page goes on getting its files from the build it was loaded from, never a mix of two. So a new
//   build shows at the next load of the page.
// - A build's files are dropped once no open page uses them. Nothing else is fetched or kept.
// Every build's cache is named with this prefix, which service-worker.cmake reads here, and its files'
// stamp.
const BUILD_PREFIX = 'brolvent-';
const BUILD = '@BROLVENT_CACHE@';
// Each file of the build, with its SHA-256 in hex.
const FILES = { '@BROLVENT_FILES@': '' };
// Where the page itself is asked for: the folder, or its index.html.
const PAGE = 'index.html';
// A file named after its contents (web/hash-names.py): one build's only, so an open page of an older
// build still asks for its own by names this build does not have.
const NAMED = /^[\w-]+\.[0-9a-f]{16}\.\w+$/;
// Which build each open page was loaded from: client id -> cache name, kept in a cache of its own
// so that it outlives this worker's restarts.
const PAGES = 'brolvent-pages';
const pages = new Map();

const hex = bytes => Array.from(new Uint8Array(bytes), byte => byte.toString(16).padStart(2, '0')).join('');

async function fetchChecked(name, hash) {
  const response = await fetch(new Request(name, { cache: 'reload' }));
  if (!response.ok) throw new Error(`${name}: HTTP ${response.status}`);
  const bytes = await response.arrayBuffer();
  const digest = hex(await crypto.subtle.digest('SHA-256', bytes));
  if (digest !== hash) throw new Error(`${name} is not this build's (its SHA-256 is ${digest})`);
  // Kept as checked, with only the type the server gave.
  const type = response.headers.get('Content-Type');
  return () => new Response(bytes, { headers: type ? { 'Content-Type': type } : {} });
}

// Where an install tells the worker in charge how it went: { build, outcome }.
const INSTALLS = 'brolvent-installs';

self.addEventListener('install', event => {
  event.waitUntil(
    (async () => {
      const installs = new BroadcastChannel(INSTALLS);
      try {
        // Every file fetched and checked before any is kept, so that a failure leaves nothing half kept.
        const checked = await Promise.all(
          Object.entries(FILES).map(async ([name, hash]) => [name, await fetchChecked(name, hash)]),
        );
        await caches.delete(BUILD);
        const cache = await caches.open(BUILD);
        for (const [name, response] of checked) {
          await cache.put(name, response());
          if (name === PAGE) await cache.put('./', response());
        }
        installs.postMessage({ build: BUILD, outcome: 'installed' });
      } catch (error) {
        installs.postMessage({ build: BUILD, outcome: 'redundant' });
        throw error;
      } finally {
        installs.close();
      }
      await self.skipWaiting();
    })(),
  );
});

self.addEventListener('activate', event => {
  event.waitUntil(
    (async () => {
      const first = !(await caches.keys()).some(
        name => name.startsWith(BUILD_PREFIX) && ![BUILD, PAGES].includes(name),
      );
      if (first) {
        // With no build kept before, the page that installed this one came from the server with it.
        await self.clients.claim();
        for (const client of await self.clients.matchAll({ type: 'window' })) await remember(client.id, BUILD);
      }
      await tidy();
    })(),
  );
});

async function remember(clientId, build) {
  if (!clientId) return;
  pages.set(clientId, build);
  const cache = await caches.open(PAGES);
  await cache.put(`page/${clientId}`, new Response(JSON.stringify({ build, since: Date.now() })));
}

async function buildOf(clientId) {
  if (!clientId) return BUILD;
  if (!pages.has(clientId)) {
    const kept = await (await caches.open(PAGES)).match(`page/${clientId}`);
    // A page this worker has no record of came with no build known: it gets the newest.
    pages.set(clientId, kept ? (await kept.json()).build : BUILD);
  }
  const build = pages.get(clientId);
  return (await caches.has(build)) ? build : BUILD;
}

// Drops the records of closed pages, and the builds that no open page uses. A record younger than a
// minute stays, as its page may still be loading (not yet among the clients).
async function tidy() {
  const open = new Set((await self.clients.matchAll({ includeUncontrolled: true, type: 'all' })).map(c => c.id));
  const records = await caches.open(PAGES);
  const used = new Set([BUILD]);
  for (const request of await records.keys()) {
    const id = decodeURIComponent(new URL(request.url).pathname.split('/').pop());
    const record = await records.match(request);
    if (!record) continue; // dropped meanwhile by another look
    const { build, since } = await record.json();
    if (open.has(id) || Date.now() - since < 60000) used.add(build);
    else {
      pages.delete(id);
      await records.delete(request);
    }
  }
  for (const name of await caches.keys()) {
    if (name.startsWith(BUILD_PREFIX) && name !== PAGES && !used.has(name)) await caches.delete(name);
  }
}

// The file of the build a request names, relative to the worker's folder ('' for the folder itself).
function fileOf(url) {
  const base = new URL('./', self.location.href);
  return url.href.startsWith(base.href) ? decodeURIComponent(url.pathname.slice(base.pathname.length)) : null;
}

async function fromCache(build, key, request) {
  const cached = await (await caches.open(build)).match(key);
  return cached || fetch(request);
}

// Looks for a new build now, and answers what became of it: 'installed' (it takes over), 'redundant'
// (its install failed: a file not of that build), 'none' or 'failed' (no server). The browser's own
// look asks the server whether sw.js changed since the copy it holds, and a server whose files went
// back in time says no: fetched whole first, that copy is the server's. The new worker's install
// tells how it went.
async function lookForNewBuild() {
  const installs = new BroadcastChannel(INSTALLS);
  try {
    const worker = await (await fetch(new Request('sw.js', { cache: 'reload' }))).text();
    const build = /^const BUILD = '([^']+)';$/m.exec(worker)?.[1];
    if (!build || build === BUILD) return 'none';
    const outcome = new Promise(resolve => {
      installs.onmessage = event => {
        if (event.data.build === build) resolve(event.data.outcome);
      };
    });
    const registration = await self.registration.update();
    // Already in charge, installed by an earlier look: nothing more will be told.
    if (!registration.installing && registration.active && registration.active !== self.serviceWorker) {
      return 'installed';
    }
    return await outcome;
  } catch {
    return 'failed';
  } finally {
    installs.close();
  }
}

// A page may ask for a look at once, with a port for the answer.
self.addEventListener('message', event => {
  if (event.data !== 'look for a new build' || !event.ports[0]) return;
  event.waitUntil(lookForNewBuild().then(outcome => event.ports[0].postMessage(outcome)));
});

self.addEventListener('fetch', event => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  const name = fileOf(url);
  if (name === null) return;
  if (request.mode === 'navigate') {
    if (name !== '' && name !== PAGE) return;
    // A page loaded now is this build's, and keeps getting this build's files.
    // Each load also looks for a new build, which the next load then shows.
    event.waitUntil(Promise.all([remember(event.resultingClientId, BUILD).then(tidy), lookForNewBuild()]));
    event.respondWith(fromCache(BUILD, PAGE, request));
  } else if (Object.hasOwn(FILES, name) || NAMED.test(name)) {
    event.respondWith(buildOf(event.clientId).then(build => fromCache(build, name, request)));
  }
});
