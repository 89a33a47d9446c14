// Keeps the game's files so that it starts and plays without a network. The page's own
// files are taken from the network first (a new build shows at once when online) and from
// the cache when offline; the cache is filled at install and refreshed by each fetch.
var CACHE = 'quiltoras-v1';
var FILES = ['./', 'index.html', 'index.js', 'index.wasm', 'index.data', 'help.html', 'manifest.webmanifest',
             'quiltoras.png', 'quiltoras-256.png', 'quiltoras.svg'];

self.addEventListener('install', function(e) {
  // The sounds join the cache when Sound first fetches them.
  e.waitUntil(caches.open(CACHE).then(function(c) { return c.addAll(FILES); }).then(function() { return self.skipWaiting(); }));
});

self.addEventListener('activate', function(e) {
  e.waitUntil(caches.keys().then(function(keys) {
    return Promise.all(keys.filter(function(k) { return k !== CACHE; }).map(function(k) { return caches.delete(k); }));
  }).then(function() { return self.clients.claim(); }));
});

self.addEventListener('fetch', function(e) {
  if (e.request.method !== 'GET' || new URL(e.request.url).origin !== location.origin) return;
  e.respondWith(fetch(e.request).then(function(r) {
    if (r.ok) { var copy = r.clone(); caches.open(CACHE).then(function(c) { c.put(e.request, copy); }); }
    return r;
  }).catch(function() {
    return caches.match(e.request, {ignoreSearch: true}).then(function(r) { return r || Response.error(); });
  }));
});
