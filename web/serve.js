// A small static server for the browser build: serve.js FOLDER [PORT]. Serves FOLDER on
// http://localhost:PORT/ (8000, or the next free port), to this machine only, and prints the
// address on its first line.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.map': 'application/octet-stream',
    '.webmanifest': 'application/manifest+json',
    '.png': 'image/png',
    '.tar': 'application/x-tar',
};
const MOST_TRIES = 50;

const root = fs.realpathSync(process.argv[2] || '.');
const firstPort = Number(process.argv[3] ?? process.env.PORT ?? 8000);

function answer(request, response) {
    let name;
    try {
        name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch (error) {
        response.writeHead(400).end();
        return;
    }
    if (name.endsWith('/')) {
        name += 'index.html';
    }
    // Only files inside the folder, never through a link out of it.
    const file = path.join(root, path.normalize(name));
    let real;
    try {
        real = fs.realpathSync(file);
    } catch (error) {
        response.writeHead(404).end('not found');
        return;
    }
    if ((real !== root && !real.startsWith(root + path.sep)) || !fs.statSync(real).isFile() ||
        (request.method !== 'GET' && request.method !== 'HEAD')) {
        response.writeHead(404).end('not found');
        return;
    }
    response.writeHead(200, {
        'Content-Type': TYPES[path.extname(real)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
        'Content-Length': fs.statSync(real).size,
    });
    if (request.method === 'HEAD') {
        response.end();
        return;
    }
    fs.createReadStream(real).pipe(response);
}

function listen(port, triesLeft) {
    const server = http.createServer(answer);
    server.once('error', (error) => {
        if (error.code === 'EADDRINUSE' && triesLeft > 0) {
            listen(port + 1, triesLeft - 1);
        } else {
            console.error(`serve: ${error.message}`);
            process.exit(1);
        }
    });
    server.listen(port, '127.0.0.1', () => {
        console.log(`http://localhost:${server.address().port}/`);
    });
}

listen(firstPort, MOST_TRIES);
