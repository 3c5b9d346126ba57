// The page's offline copy: the game (page, script, WebAssembly, its data with the built-in
// banks), its icons and pages, kept at the first visit, so it starts and plays offline
// afterwards. Each build has its own cache (the name carries the build's id); an update
// takes the new build's files and drops the old cache once they are all in.
'use strict';
var BUILD = '@TRIVIUM_BUILD_ID@';
var CACHE = 'trivium-' + BUILD;
var GAME = [@TRIVIUM_OFFLINE_FILES@];

self.addEventListener('install', function(event) {
  event.waitUntil(caches.open(CACHE).then(function(cache) { return cache.addAll(GAME); }).then(function() {
    return self.skipWaiting();
  }));
});

self.addEventListener('activate', function(event) {
  event.waitUntil(caches.keys().then(function(names) {
    return Promise.all(names.filter(function(name) { return name.indexOf('trivium-') === 0 && name !== CACHE; })
      .map(function(name) { return caches.delete(name); }));
  }).then(function() { return self.clients.claim(); }));
});

// What is kept: the game's own files, and the assets it fetches when it first needs them
// (lazy/). The downloadable banks and their pictures are not: a downloaded category needs
// the network, and says so when there is none.
function keptKey(request) {
  var url = new URL(request.url);
  if (url.origin !== location.origin) return null;
  var path = url.pathname.slice(new URL('./', location.href).pathname.length);
  if (path === '' || path === 'index.html') return 'index.html';
  if (GAME.indexOf(path) >= 0 || path.indexOf('lazy/') === 0) return path;
  return null;
}

self.addEventListener('fetch', function(event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  var key = keptKey(request);
  if (!key) return;
  event.respondWith(caches.open(CACHE).then(function(cache) {
    return cache.match(key).then(function(kept) {
      if (kept) return kept;
      return fetch(request).then(function(response) {
        if (response.ok && response.status === 200) cache.put(key, response.clone());
        return response;
      });
    });
  }));
});
