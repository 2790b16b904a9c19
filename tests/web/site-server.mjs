// The built site served on 127.0.0.1 at a free port, as a static host would serve it (the Node
// twin of browser.py's SiteServer): `requests` lists every path asked for with its status. As
// Python's server there, each file goes with its Last-Modified, and a request that names a time
// not before it is answered 304: a browser's HTTP cache goes by that, which test_update's rows of
// file times are about. `cacheControl` goes with every answer as its Cache-Control.
import { createReadStream, statSync } from 'node:fs';
import http from 'node:http';
import path from 'node:path';

// What a static host sends for each kind of file the site holds; the page's module, worker and
// WebAssembly are refused under any other type.
const CONTENT_TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml',
  '.woff2': 'font/woff2',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
};

export function serveSite(folder, { cacheControl = null } = {}) {
  const root = path.resolve(folder);
  const requests = [];
  const server = http.createServer((request, response) => {
    const address = new URL(request.url, 'http://127.0.0.1');
    let file = path.join(root, decodeURIComponent(address.pathname));
    let status = 200;
    let modified = null;
    try {
      if (!file.startsWith(root + path.sep) && file !== root) throw new Error('outside the site');
      if (statSync(file).isDirectory()) file = path.join(file, 'index.html');
      // HTTP dates are in whole seconds.
      modified = Math.floor(statSync(file).mtimeMs / 1000) * 1000;
    } catch {
      status = 404;
    }
    const since = Date.parse(request.headers['if-modified-since'] ?? '');
    if (status === 200 && !request.headers['if-none-match'] && modified <= since) status = 304;
    requests.push({ path: request.url, status });
    if (status === 404) {
      response.writeHead(status, { 'Content-Type': 'text/plain' });
      response.end('not found');
      return;
    }
    const headers = {
      'Last-Modified': new Date(modified).toUTCString(),
      ...(cacheControl && { 'Cache-Control': cacheControl }),
    };
    if (status === 304) {
      response.writeHead(304, headers);
      response.end();
      return;
    }
    response.writeHead(200, {
      'Content-Type': CONTENT_TYPES[path.extname(file)] || 'application/octet-stream',
      ...headers,
    });
    createReadStream(file).pipe(response);
  });
  return new Promise(resolve => {
    server.listen(0, '127.0.0.1', () => {
      resolve({
        url: `http://127.0.0.1:${server.address().port}/`,
        requests,
        close: () =>
          new Promise(done => {
            server.closeAllConnections();
            server.close(() => done());
          }),
      });
    });
  });
}
