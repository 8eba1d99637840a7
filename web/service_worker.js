// The service worker: every file of one build kept in a cache of its own, checked against its
// content hash as it is fetched, so that the game starts with no network after one visit. A
// new build's worker takes over at once for pages loaded from then on; a page open before goes
// on with its own build's files (their addresses name their build) until it is reloaded. A
// build's cache goes once no open page uses it.
'use strict';
var BUILD = '@BUILD@';
var CACHE_PREFIX = 'glyphcave-';
var CACHE = CACHE_PREFIX + BUILD;
// Each address as the pages ask for it, relative to this worker, and its SHA-256.
var FILES = [
    // @FILES@
];
// How long a page has to say which build it runs before the caches no page named go.
var ANSWER_MS = 1000;

function hex(buffer) {
    return Array.from(new Uint8Array(buffer), function(b) {
        return (b < 16 ? '0' : '') + b.toString(16);
    }).join('');
}

// Fetches one file past every cache and keeps it only when it is the file this build lists:
// a server that has moved on to another build meanwhile fails the install, never mixes it.
function fetchChecked(cache, entry) {
    var url = new URL(entry[0], self.location).href;
    return fetch(url, {cache: 'no-store'}).then(function(response) {
        if (!response.ok) {
            throw new Error(entry[0] + ': ' + response.status);
        }
        var type = response.headers.get('Content-Type') || 'application/octet-stream';
        return response.arrayBuffer().then(function(body) {
            return crypto.subtle.digest('SHA-256', body).then(function(digest) {
                if (hex(digest) !== entry[1]) {
                    throw new Error(entry[0] + ' is not the file of build ' + BUILD);
                }
                return cache.put(url, new Response(body, {headers: {'Content-Type': type}}));
            });
        });
    });
}

function install() {
    return caches.open(CACHE).then(function(cache) {
        return Promise.all(FILES.map(function(entry) { return fetchChecked(cache, entry); }));
    }).catch(function(error) {
        return caches.delete(CACHE).then(function() { throw error; });
    });
}

// The builds the open pages run, as they answer; this build always counts.
function buildsInUse() {
    return self.clients.matchAll({type: 'window', includeUncontrolled: true})
        .then(function(pages) {
            var builds = [BUILD];
            return new Promise(function(resolve) {
                var channelsLeft = pages.length;
                var timer = setTimeout(function() { resolve(builds); }, ANSWER_MS);
                if (channelsLeft === 0) {
                    clearTimeout(timer);
                    resolve(builds);
                }
                pages.forEach(function(page) {
                    var channel = new MessageChannel();
                    channel.port1.onmessage = function(event) {
                        channel.port1.close();
                        if (event.data && typeof event.data.glyphcaveBuild === 'string') {
                            builds.push(event.data.glyphcaveBuild);
                        }
                        if (--channelsLeft === 0) {
                            clearTimeout(timer);
                            resolve(builds);
                        }
                    };
                    page.postMessage({glyphcaveWhichBuild: true}, [channel.port2]);
                });
            });
        });
}

function dropUnusedCaches() {
    return Promise.all([caches.keys(), buildsInUse()]).then(function(found) {
        return Promise.all(found[0].filter(function(name) {
            return name.indexOf(CACHE_PREFIX) === 0 &&
                   found[1].indexOf(name.substring(CACHE_PREFIX.length)) < 0;
        }).map(function(name) { return caches.delete(name); }));
    });
}

// An address that names its build is answered from that build's cache, whichever worker runs;
// a plain one (the page itself, the icons) from this build's.
function cached(request) {
    var url = new URL(request.url);
    var build = url.searchParams.get('v');
    if (build) {
        return caches.open(CACHE_PREFIX + build).then(function(cache) {
            return cache.match(request);
        });
    }
    return caches.open(CACHE).then(function(cache) {
        return cache.match(request, {ignoreSearch: request.mode === 'navigate'});
    });
}

self.addEventListener('install', function(event) {
    event.waitUntil(install().then(function() { return self.skipWaiting(); }));
});

self.addEventListener('activate', function(event) {
    event.waitUntil(dropUnusedCaches());
});

self.addEventListener('fetch', function(event) {
    var request = event.request;
    if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) {
        return;
    }
    event.respondWith(cached(request).then(function(response) {
        return response || fetch(request);
    }));
    // A page loaded anew may be the last of an old build's pages gone.
    if (request.mode === 'navigate') {
        event.waitUntil(dropUnusedCaches());
    }
});
