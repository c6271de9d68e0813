// The service worker: it keeps every file of one version of the site, so that after the first
// visit the game starts and plays with the network gone. The build writes this version's files
// into it with their SHA-256 (web/worker.cmake), and the version, a hash of them all, which
// names its cache with the site's address.
//
// A new version is a new worker. It installs into a cache of its own, all its files fetched and
// each checked against its hash, or none: a server that is half-way through being updated fails
// the install, which is tried again on the next visit. It then waits; it takes over when no page
// of the site is left on the old one, or when the site's only page asks for it before it loads
// the program (page.js), and reloads. Taking over deletes the caches of the older versions. The
// worker answers a page from its own cache alone, so that a page runs the files of one version.
'use strict';

const VERSION = '@ZORVAT_VERSION@';
const FILES = @ZORVAT_FILES@;
// Named by the site's address too: another copy of the site on the same server keeps its own.
const PREFIX = `zorvat ${self.registration.scope} `;
const CACHE = PREFIX + VERSION;

// A file's address, and the file an address within the site names ('' is the page).
const address = (name) => new URL(name, self.registration.scope).href;
function fileOf(url) {
  const scope = self.registration.scope;
  if (!url.startsWith(scope)) return null;
  const name = new URL(url).pathname.slice(new URL(scope).pathname.length) || 'index.html';
  return Object.hasOwn(FILES, name) ? name : null;
}

async function sha256(response) {
  const hash = await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer());
  return Array.from(new Uint8Array(hash), (b) => b.toString(16).padStart(2, '0')).join('');
}

// The file as the server has it, if it is this version's; revalidated, not taken unasked from
// the browser's own cache.
async function fetchFile(name) {
  const response = await fetch(address(name), {cache: 'no-cache'});
  if (!response.ok) throw new Error(`${name}: the server answered ${response.status}`);
  if (await sha256(response) !== FILES[name])
    throw new Error(`${name} on the server is not the one of version ${VERSION}`);
  if (!response.redirected) return response;
  // A page may not be answered with a redirected response (a server that sends index.html on
  // to the folder's address): the file is kept as a response of its own.
  const {status, statusText, headers} = response;
  return new Response(await response.blob(), {status, statusText, headers});
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const names = Object.keys(FILES);
    const responses = await Promise.all(names.map(fetchFile));
    const cache = await caches.open(CACHE);
    try {
      await Promise.all(names.map((name, i) => cache.put(address(name), responses[i])));
    } catch (error) {
      await caches.delete(CACHE);
      throw error;
    }
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
  })());
});

self.addEventListener('fetch', (event) => {
  const name = event.request.method === 'GET' ? fileOf(event.request.url) : null;
  if (name === null) return;
  // Without its cache (the browser may drop a site's storage) the worker passes the request on.
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(address(name)))
    .then((response) => response ?? fetch(event.request)));
});

// A page about to load the program asks the waiting worker to take over. It does only when that
// page is the site's only one: a page that has begun loading the program on the old version
// must get the rest of it from the old one. The answer says whether it did.
self.addEventListener('message', (event) => {
  const reply = event.ports[0];
  if (event.data !== 'take-over' || !reply) return;
  event.waitUntil((async () => {
    const pages = await self.clients.matchAll({type: 'window', includeUncontrolled: true});
    const alone = pages.every((page) => page.id === event.source.id);
    if (alone) await self.skipWaiting();
    reply.postMessage(alone);
  })());
});
