// The service worker: every file of one build kept in a cache of its own, checked against its
// content hash as it is fetched, so that the game starts with no network after one visit. A
// new build's worker takes over at once for pages loaded from then on; a page open before goes
// on with its own build's files (their addresses name their build) until it is reloaded. A
// build's cache goes once no open page uses it.
'use strict';
const BUILD = '@BUILD@';
const CACHE_PREFIX = 'glyphcave-';
const CACHE = CACHE_PREFIX + BUILD;
// Each address as the pages ask for it, relative to this worker, and its SHA-256.
const FILES = [
    // @FILES@
];
// How long a page has to say which build it runs before the caches no page named go.
const ANSWER_MS = 1000;

function hex(buffer) {
    return Array.from(new Uint8Array(buffer), (b) => {
        return (b < 16 ? '0' : '') + b.toString(16);
    }).join('');
}

// Fetches one file past every cache and keeps it only when it is the file this build lists:
// a server that has moved on to another build meanwhile fails the install, never mixes it.
function fetchChecked(cache, entry) {
    const url = new URL(entry[0], self.location).href;
    return fetch(url, {cache: 'no-store'}).then((response) => {
        if (!response.ok) {
            throw new Error(entry[0] + ': ' + response.status);
        }
        const type = response.headers.get('Content-Type') || 'application/octet-stream';
        return response.arrayBuffer().then((body) => {
            return crypto.subtle.digest('SHA-256', body).then((digest) => {
                if (hex(digest) !== entry[1]) {
                    throw new Error(entry[0] + ' is not the file of build ' + BUILD);
                }
                return cache.put(url, new Response(body, {headers: {'Content-Type': type}}));
            });
        });
    });
}

function install() {
    return caches.open(CACHE).then((cache) => {
        return Promise.all(FILES.map((entry) => fetchChecked(cache, entry)));
    }).catch((error) => {
        return caches.delete(CACHE).then(() => { throw error; });
    });
}

// The builds the open pages run, as they answer; this build always counts.
function buildsInUse() {
    return self.clients.matchAll({type: 'window', includeUncontrolled: true})
        .then((pages) => {
            const builds = [BUILD];
            return new Promise((resolve) => {
                let channelsLeft = pages.length;
                const timer = setTimeout(() => resolve(builds), ANSWER_MS);
                if (channelsLeft === 0) {
                    clearTimeout(timer);
                    resolve(builds);
                }
                pages.forEach((page) => {
                    const channel = new MessageChannel();
                    channel.port1.onmessage = (event) => {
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
    return Promise.all([caches.keys(), buildsInUse()]).then((found) => {
        return Promise.all(found[0].filter((name) => {
            return name.indexOf(CACHE_PREFIX) === 0 &&
                   found[1].indexOf(name.substring(CACHE_PREFIX.length)) < 0;
        }).map((name) => caches.delete(name)));
    });
}

// An address that names its build is answered from that build's cache, whichever worker runs;
// a plain one (the page itself, the icons) from this build's.
function cached(request) {
    const url = new URL(request.url);
    const build = url.searchParams.get('v');
    if (build) {
        return caches.open(CACHE_PREFIX + build).then((cache) => {
            return cache.match(request);
        });
    }
    return caches.open(CACHE).then((cache) => {
        return cache.match(request, {ignoreSearch: request.mode === 'navigate'});
    });
}

self.addEventListener('install', (event) => {
    event.waitUntil(install().then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
    event.waitUntil(dropUnusedCaches());
});

self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) {
        return;
    }
    event.respondWith(cached(request).then((response) => {
        return response || fetch(request);
    }));
    // A page loaded anew may be the last of an old build's pages gone.
    if (request.mode === 'navigate') {
        event.waitUntil(dropUnusedCaches());
    }
});
