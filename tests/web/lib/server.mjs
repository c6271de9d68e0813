// A small static file server for the built page: GET and HEAD of the files under one folder,
// on a free port of 127.0.0.1, with the content types a browser needs (application/wasm for
// the module, so that it can be compiled while it streams in).
//
//   node tests/web/lib/server.mjs [FOLDER] [PORT]    serves FOLDER (build-web/site) until ^C
import { createServer } from 'node:http';
import { createReadStream, statSync } from 'node:fs';
import { extname, join, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

export const CONTENT_TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.json': 'application/json',
  '.map': 'application/json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.webmanifest': 'application/manifest+json',
  '.txt': 'text/plain; charset=utf-8',
};

// The built site, or the folder ZORVAT_SITE names.
export const SITE = process.env.ZORVAT_SITE ??
  fileURLToPath(new URL('../../../build-web/site/', import.meta.url));

// The file that a request's path names, or null when it lies outside the folder or is none.
function fileFor(root, url) {
  let path;
  try {
    path = decodeURIComponent(new URL(url, 'http://localhost').pathname);
  } catch {
    return null;
  }
  if (path.endsWith('/')) path += 'index.html';
  const file = resolve(join(root, path));
  if (file !== root && !file.startsWith(root + sep)) return null;
  try {
    return statSync(file).isFile() ? file : null;
  } catch {
    return null;
  }
}

// Starts serving `root`; resolves to { url, port, requests, close() } once it listens, where
// `requests` lists the path of every request in its order. `redirects` sends paths on to others
// ({'/index.html': '/'}, as some servers do).
export function serve(root = SITE, port = 0, { redirects = {} } = {}) {
  const base = resolve(root);
  const requests = [];
  const server = createServer((request, response) => {
    requests.push(request.url);
    const to = redirects[new URL(request.url, 'http://localhost').pathname];
    if (to !== undefined) {
      response.writeHead(301, { Location: to }).end();
      return;
    }
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    const file = fileFor(base, request.url);
    if (file === null) {
      response.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' }).end('not found\n');
      return;
    }
    response.writeHead(200, {
      'Content-Type': CONTENT_TYPES[extname(file)] ?? 'application/octet-stream',
      'Content-Length': statSync(file).size,
      'Cache-Control': 'no-cache',
    });
    if (request.method === 'HEAD') response.end();
    else createReadStream(file).pipe(response);
  });
  return new Promise((done, failed) => {
    server.once('error', failed);
    server.listen(port, '127.0.0.1', () => {
      const { port: bound } = server.address();
      done({
        url: `http://127.0.0.1:${bound}/`,
        port: bound,
        requests,
        close: () => new Promise((closed) => {
          server.closeAllConnections();
          server.close(() => closed());
        }),
      });
    });
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const root = process.argv[2] ?? SITE;
  const site = await serve(root, Number(process.argv[3] ?? 8000));
  console.log(`Serving ${resolve(root)} at ${site.url}`);
}
