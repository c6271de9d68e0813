// The suite's server: the site's files with the types a browser needs to run them (the module
// compiled as it streams in only as application/wasm, a service worker only as JavaScript), and
// nothing from outside the folder; served under a path, nothing from outside that path.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { request } from 'node:http';
import { serve, SITE } from '../lib/server.mjs';

// A raw GET: the path exactly as written, dots and all.
function get(url, path) {
  return new Promise((done, failed) => {
    const { hostname, port } = new URL(url);
    request({ hostname, port, path }, (response) => {
      response.resume();
      response.on('end', () => done({ status: response.statusCode, type: response.headers['content-type'] }));
    }).on('error', failed).end();
  });
}

// What the server answers for each path: [path, status, content type].
const ANSWERS = {
  '/': [
    ['/', 200, 'text/html; charset=utf-8'],
    ['/index.html', 200, 'text/html; charset=utf-8'],
    ['/zorvat.js', 200, 'text/javascript; charset=utf-8'],
    ['/zorvat.wasm', 200, 'application/wasm'],
    ['/page.css', 200, 'text/css; charset=utf-8'],
    ['/sw.js', 200, 'text/javascript; charset=utf-8'],
    ['/manifest.webmanifest', 200, 'application/manifest+json'],
    ['/icon-512.png', 200, 'image/png'],
    ['/missing.js', 404],
    ['/../../../../etc/passwd', 404],
    ['/%2e%2e/%2e%2e/%2e%2e/%2e%2e/etc/passwd', 404],
    ['/..%2f..%2f..%2f..%2fetc/passwd', 404],
  ],
  '/games/zorvat/': [
    ['/games/zorvat/', 200, 'text/html; charset=utf-8'],
    ['/games/zorvat/zorvat.wasm', 200, 'application/wasm'],
    ['/games/zorvat/sw.js', 200, 'text/javascript; charset=utf-8'],
    ['/', 404],
    ['/index.html', 404],
    ['/games/index.html', 404],
    ['/games/zorvat/../zorvat/index.html', 200],
    ['/games/zorvat/../index.html', 404],
    ['/games/zorvat/%2e%2e/%2e%2e/%2e%2e/%2e%2e/etc/passwd', 404],
  ],
};

test('the server sends the site\'s files with their types and nothing outside it', async (t) => {
  for (const [prefix, answers] of Object.entries(ANSWERS)) {
    await t.test(`served at ${prefix}`, async () => {
      const site = await serve(SITE, 0, { prefix });
      try {
        assert.equal(new URL(site.url).pathname, prefix);
        for (const [path, status, type] of answers) {
          const answer = await get(site.url, path);
          assert.equal(answer.status, status, path);
          if (type) assert.equal(answer.type, type, path);
        }
      } finally {
        await site.close();
      }
    });
  }
});
