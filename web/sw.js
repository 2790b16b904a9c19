// The page's service worker: keeps the site's files, so that the page loads and computes without a
// network after its first visit, and makes every new build reach its users whole.
//
// - A build's files are fetched past the browser's HTTP cache and each is checked against the
//   SHA-256 the build wrote below: a stale, wrong or half-uploaded file fails the install, and the
//   build in use stays until a later visit finds the new one whole.
// - A new build takes over as soon as it is kept, but only for pages loaded from then on: each open
//   page goes on getting its files from the build it was loaded from, never a mix of two. So a new
//   build shows at the next load of the page.
// - Some files are kept only once a page has used them, in groups: another language's texts, banners
//   and manifest, and the fonts, which only a device without Liberation Sans or Arial fetches. A
//   group is kept whole (the language, or the face in both weights), checked as the rest, so that
//   what a device has shown works offline; a new build keeps at its install the groups its
//   predecessor had kept.
// - A build's files are dropped once no open page uses them. Nothing else is fetched or kept.
// Every build's cache is named with this prefix, which service-worker.cmake reads here, and its files'
// stamp.
const BUILD_PREFIX = 'brolvent-';
const BUILD = '@BROLVENT_CACHE@';
// Each file of the build, with its SHA-256 in hex.
const FILES = { '@BROLVENT_FILES@': '' };
// Each file kept once used, with its group and its SHA-256.
const KEPT_ON_USE = { '@BROLVENT_KEPT_ON_USE@': ['', ''] };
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

const groupOf = name => (Object.hasOwn(KEPT_ON_USE, name) ? KEPT_ON_USE[name][0] : null);
const membersOf = group => Object.keys(KEPT_ON_USE).filter(name => groupOf(name) === group);
// A file's name without the hash a name after its contents carries: the same file in another build.
const unnamed = name => name.replace(/\.[0-9a-f]{16}(?=\.\w+$)/, '');

// The groups an earlier build kept, by their files' names: this build keeps them from its install.
async function groupsKeptBefore() {
  const kept = new Set();
  for (const build of await caches.keys()) {
    if (!build.startsWith(BUILD_PREFIX) || [BUILD, PAGES].includes(build)) continue;
    for (const request of await (await caches.open(build)).keys()) {
      const file = fileOf(new URL(request.url));
      for (const name of Object.keys(KEPT_ON_USE)) {
        if (file !== null && unnamed(file) === unnamed(name)) kept.add(groupOf(name));
      }
    }
  }
  return kept;
}

// Keeps a group of this build's files, fetched and checked, unless it is kept already.
const keeping = new Map();
function keep(group) {
  if (!keeping.has(group)) {
    const done = (async () => {
      const cache = await caches.open(BUILD);
      const missing = [];
      for (const name of membersOf(group)) if (!(await cache.match(name))) missing.push(name);
      const checked = await Promise.all(
        missing.map(async name => [name, await fetchChecked(name, KEPT_ON_USE[name][1])]),
      );
      for (const [name, response] of checked) await cache.put(name, response());
    })();
    keeping.set(group, done);
    done.finally(() => keeping.delete(group)).catch(() => {});
  }
  return keeping.get(group);
}

// Where an install tells the worker in charge how it went: { build, outcome }.
const INSTALLS = 'brolvent-installs';

self.addEventListener('install', event => {
  event.waitUntil(
    (async () => {
      const installs = new BroadcastChannel(INSTALLS);
      try {
        // Every file fetched and checked before any is kept, so that a failure leaves nothing half kept:
        // the build's, and the groups the build before had kept.
        const wanted = Object.entries(FILES);
        for (const group of await groupsKeptBefore()) {
          for (const name of membersOf(group)) wanted.push([name, KEPT_ON_USE[name][1]]);
        }
        const checked = await Promise.all(wanted.map(async ([name, hash]) => [name, await fetchChecked(name, hash)]));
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

// A page may ask for a look at once, with a port for the answer; and tell the files it has used,
// { keep: [address, ...] }, whose groups are then kept.
self.addEventListener('message', event => {
  if (Array.isArray(event.data?.keep)) {
    const groups = new Set(event.data.keep.map(address => groupOf(fileOf(new URL(address, self.location.href)))));
    groups.delete(null);
    if (groups.size) event.waitUntil(Promise.allSettled([...groups].map(keep)));
    return;
  }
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
  } else if (Object.hasOwn(FILES, name) || groupOf(name) !== null || NAMED.test(name)) {
    const build = buildOf(event.clientId);
    event.respondWith(build.then(of => fromCache(of, name, request)));
    // A file kept once used, used now by a page of this build: its group is kept.
    if (groupOf(name) !== null) {
      event.waitUntil(build.then(of => of === BUILD && keep(groupOf(name))).catch(() => {}));
    }
  }
});
