// A small static file server for the built page: GET and HEAD of the files under one folder,
// on a free port of 127.0.0.1, with the content types a browser needs (application/wasm for
// the module, so that it can be compiled while it streams in). Asked to, it compresses what it
// sends as a static host does, with the first of the encodings it is given that the browser
// accepts.
//
// It may serve the folder under a path of the server's (a prefix, "/games/zorvat/"), as a host
// of many sites does, and nothing outside that path.
//
//   node tests/web/lib/server.mjs [FOLDER] [PORT] [PREFIX]    serves FOLDER (build-web/site)
//                                                             at PREFIX (/) until ^C
import { createServer } from 'node:http';
import { createReadStream, readFileSync, statSync } from 'node:fs';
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

// The file that a request's path names below the prefix, or null when it lies outside the
// prefix or the folder or is none.
function fileFor(root, prefix, url) {
  let path;
  try {
    path = new URL(url, 'http://localhost').pathname;
    if (!path.startsWith(prefix)) return null;
    path = decodeURIComponent(path.slice(prefix.length - 1));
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

// The encoding of a response among `encodings` ({ name: compress(bytes) }, in the order
// preferred) that the request accepts; null for none.
function encodingFor(request, encodings) {
  const accepted = (request.headers['accept-encoding'] ?? '').split(',').map((e) => e.trim().split(';')[0]);
  return Object.keys(encodings).find((name) => accepted.includes(name)) ?? null;
}

// Starts serving `root` at `prefix` (a path that begins and ends with "/"); resolves to { url,
// port, requests, close() } once it listens, where `url` is the site's address and `requests`
// lists the path of every request in its order. `redirects` sends paths on to others
// ({'/index.html': '/'}, as some servers do). With `encodings`, every file goes out compressed
// by the first of them that the browser accepts.
export function serve(root = SITE, port = 0, { redirects = {}, encodings = {}, prefix = '/' } = {}) {
  if (!prefix.startsWith('/') || !prefix.endsWith('/')) throw new Error(`a prefix begins and ends with /: ${prefix}`);
  const base = resolve(root);
  const requests = [];
  const compressed = new Map();  // "encoding file" -> bytes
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
    const file = fileFor(base, prefix, request.url);
    if (file === null) {
      response.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' }).end('not found\n');
      return;
    }
    const type = CONTENT_TYPES[extname(file)] ?? 'application/octet-stream';
    const encoding = encodingFor(request, encodings);
    if (encoding !== null) {
      const key = `${encoding} ${file}`;
      if (!compressed.has(key)) compressed.set(key, encodings[encoding](readFileSync(file)));
      const body = compressed.get(key);
      response.writeHead(200, { 'Content-Type': type, 'Content-Encoding': encoding,
        'Content-Length': body.length, 'Cache-Control': 'no-cache', Vary: 'Accept-Encoding' });
      response.end(request.method === 'HEAD' ? undefined : body);
      return;
    }
    response.writeHead(200, {
      'Content-Type': type,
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
        url: `http://127.0.0.1:${bound}${prefix}`,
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
  const site = await serve(root, Number(process.argv[3] ?? 8000), { prefix: process.argv[4] ?? '/' });
  console.log(`Serving ${resolve(root)} at ${site.url}`);
}
