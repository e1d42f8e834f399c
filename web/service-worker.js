// Keeps the game for offline play. Each build has its own cache, filled with every file that
// precache.json (written by scripts/build-web) lists; the worker of a new build waits until no page
// runs the old one, then drops the old cache, so a page never mixes files of two builds.
var version = "@VERSION@";
var cacheName = "stacktumble-" + version;

self.addEventListener("install", function (event) {
  event.waitUntil(
    fetch("precache.json", { cache: "no-store" })
      .then(function (answer) {
        if (!answer.ok) throw new Error("precache.json: " + answer.status);
        return answer.json();
      })
      .then(function (files) {
        return caches.open(cacheName).then(function (cache) {
          // A file named by its content (stacktumble.<hash>.wasm) may come from the HTTP cache, where
          // the page has just put it: no second download. Any other is checked with the server, so a
          // new build keeps no old copy of it.
          return cache.addAll(
            files.map(function (file) {
              return new Request(file, { cache: /\.[0-9a-f]{12}\.[a-z]+$/.test(file) ? "default" : "no-cache" });
            })
          );
        });
      })
  );
});

self.addEventListener("activate", function (event) {
  event.waitUntil(
    caches
      .keys()
      .then(function (names) {
        return Promise.all(
          names
            .filter(function (name) { return name.indexOf("stacktumble-") === 0 && name !== cacheName; })
            .map(function (name) { return caches.delete(name); })
        );
      })
      .then(function () { return self.clients.claim(); })
  );
});

self.addEventListener("fetch", function (event) {
  var request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(cacheName).then(function (cache) {
      // The page's address carries its options (?args=, ?timer=): the page itself is one file.
      var key = request.mode === "navigate" ? "index.html" : request;
      return cache.match(key, { ignoreSearch: true }).then(function (kept) {
        return kept || fetch(request);
      });
    })
  );
});
