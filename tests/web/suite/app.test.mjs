// The site as an app: the browser finds it installable (its manifest, icons and service worker);
// after the first visit it plays to the win with the network gone; the next load after a new
// build is served runs the new build, and a server half-way through an update leaves the old
// version whole; opened as a file, the page says how to serve it, and that command serves it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { appendFileSync, cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { activeWorker, keepPage, open, readScreen, Stylus, waitForMaze } from '../lib/browser.mjs';
import { decodePng, readPng } from '../lib/png.mjs';
import { PLACES, tapToWin } from '../lib/screens.mjs';
import { serve, SITE } from '../lib/server.mjs';
import { session } from '../lib/session.mjs';

const s = session();
const WEB = fileURLToPath(new URL('../../../web/', import.meta.url));

const siteCaches = (page) => page.evaluate(() => caches.keys());

// Waits, through any loads of the page on the way, for the program's first frame on a page for
// which `test` holds.
async function waitForStart(page, test = () => true, timeout = 20000) {
  const until = Date.now() + timeout;
  for (;;) {
    try {
      if (await page.evaluate(test) && await page.evaluate(() => globalThis.zorvat?.frames > 0)) return;
    } catch {
      // the page was loading again
    }
    if (Date.now() > until) throw new Error(`the page did not start as expected within ${timeout} ms`);
    await new Promise((done) => setTimeout(done, 50));
  }
}

const hex = (r, g, b) => '#' + [r, g, b].map((v) => v.toString(16).padStart(2, '0')).join('');

test('the browser can install the site as an app', async () => {
  const { context, page } = await s.profile();
  await open(page, s.site.url);
  assert.equal(await activeWorker(page), `${s.site.url}sw.js`, 'the page registers the worker');

  const cdp = await context.newCDPSession(page);
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, [], 'what keeps the browser from installing it');
  const { errors, data } = await cdp.send('Page.getAppManifest');
  assert.deepEqual(errors, [], 'what the browser found wrong with the manifest');
  await cdp.detach();

  const manifest = JSON.parse(data);
  for (const [field, value] of [['name', 'Zorvat'], ['short_name', 'Zorvat'],
    ['display', 'standalone'], ['orientation', 'portrait'], ['start_url', './']])
    assert.equal(manifest[field], value, field);
  // The theme is the navigation bar's blue, as its top row shows it.
  const [r, g, b] = (await readScreen(page)).data;
  const navBlue = hex(r, g, b);
  assert.equal(manifest.theme_color, navBlue, 'the manifest\'s theme colour');
  assert.equal(await page.$eval('meta[name="theme-color"]', (m) => m.content), navBlue,
    'the page\'s theme colour');

  for (const [purpose, size] of [['any', 192], ['any', 512], ['maskable', 512]]) {
    const icon = manifest.icons.find((i) => i.purpose === purpose && i.sizes === `${size}x${size}`);
    assert.ok(icon, `an icon of ${size} pixels for ${purpose}`);
    assert.equal(icon.type, 'image/png');
    const png = readPng(join(SITE, icon.src));
    assert.deepEqual([png.width, png.height], [size, size], icon.src);
    if (purpose !== 'maskable') continue;
    // Opaque, and the emblem inside the middle circle four fifths across that every launcher's
    // mask keeps: outside it, the theme's blue alone.
    const outside = [];
    for (let y = 0; y < size; ++y) {
      for (let x = 0; x < size; ++x) {
        const at = (y * size + x) * 4;
        const pixel = png.data.subarray(at, at + 4);
        assert.equal(pixel[3], 255, `${icon.src} is opaque at (${x}, ${y})`);
        const d = Math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2);
        if (d > size * 0.4 && hex(...pixel.subarray(0, 3)) !== navBlue) outside.push([x, y]);
      }
    }
    assert.deepEqual(outside.slice(0, 5), [], `${icon.src}: pixels of the emblem outside the safe circle`);
  }
  await context.close();
});

test('the page has its icons from the program\'s, for a tab and a home screen, offline too', async () => {
  const context = await s.context();
  const page = await context.newPage();
  try {
    await open(page, s.site.url);
    await activeWorker(page);
    const links = await page.$$eval('link[rel~="icon"], link[rel="apple-touch-icon"]',
      (all) => all.map((l) => ({ rel: l.rel, href: l.href, sizes: l.getAttribute('sizes') })));
    // As the tab shows it: the first icon the page names.
    assert.equal(await page.evaluate(() => document.querySelector('link[rel~="icon"]').href), `${s.site.url}icon-32.png`);
    // A page the worker serves, with the network gone.
    await context.setOffline(true);
    await page.reload();
    await waitForStart(page);
    const fetched = {};
    for (const { rel, href, sizes } of links) {
      const { status, base64 } = await page.evaluate(async (url) => {
        const response = await fetch(url);
        const bytes = new Uint8Array(await response.arrayBuffer());
        return { status: response.status, base64: btoa(String.fromCharCode(...bytes)) };
      }, href);
      assert.equal(status, 200, `${href} offline`);
      const png = decodePng(Buffer.from(base64, 'base64'));
      const size = rel === 'apple-touch-icon' ? '180x180' : sizes;
      assert.equal(`${png.width}x${png.height}`, size, href);
      fetched[rel === 'apple-touch-icon' ? 'touch' : size] = png;
    }
    assert.deepEqual(Object.keys(fetched).sort(), ['16x16', '32x32', 'touch'], 'the icons the page names');

    // The tab's icon is the program's icon's own image: the manifest's 192 pixels are it six
    // times over.
    const large = readPng(join(SITE, 'icon-192.png'));
    const small = fetched['32x32'];
    for (let y = 0; y < 192; ++y)
      for (let x = 0; x < 192; ++x)
        for (let c = 0; c < 4; ++c)
          assert.equal(large.data[(y * 192 + x) * 4 + c], small.data[(Math.floor(y / 6) * 32 + Math.floor(x / 6)) * 4 + c],
            `icon-192.png at (${x}, ${y}) is icon-32.png enlarged`);
    // A home screen shows no transparency: the home screen's icon is opaque, the emblem five
    // times enlarged on the navigation bar's blue, in the middle.
    const touch = fetched.touch;
    const [r, g, b] = (await readScreen(page)).data;
    for (let i = 0; i < touch.width * touch.height; ++i) assert.equal(touch.data[i * 4 + 3], 255, 'opaque');
    assert.deepEqual([...touch.data.subarray(0, 3)], [r, g, b], 'the corner is the navigation bar\'s blue');
    for (const [x, y] of [[16, 16], [10, 20], [20, 10]]) {
      const at = (y * 32 + x) * 4;
      assert.equal(small.data[at + 3], 255, `the icon is opaque at (${x}, ${y})`);
      assert.deepEqual([...touch.data.subarray(((10 + 5 * y + 2) * 180 + 10 + 5 * x + 2) * 4, ((10 + 5 * y + 2) * 180 + 10 + 5 * x + 2) * 4 + 3)],
        [...small.data.subarray(at, at + 3)], `the emblem at (${x}, ${y})`);
    }
  } finally {
    await context.close();
  }
});

test('after the first visit, the game plays to the win with the network gone', async (t) => {
  for (const [server, options] of [
    ['the suite\'s server', null],
    ['a server that sends /index.html on to /', { redirects: { '/index.html': '/' } }],
  ]) {
    await t.test(server, async () => {
      const site = options ? await serve(SITE, 0, options) : s.site;
      const context = await s.context();
      try {
        const page = await context.newPage();
        await open(page, site.url);
        await activeWorker(page);

        await context.setOffline(true);
        await page.reload();
        await waitForStart(page);
        assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null),
          'the worker served the page');
        assert.equal(await page.evaluate(() => navigator.onLine), false, 'the network is gone');
        const stylus = await Stylus.on(page);
        await stylus.tap(...PLACES.title);
        await waitForMaze(page, 'offline-game');
        await tapToWin(page, stylus, 'offline-won');
        await keepPage(page, 'offline-won-page');
      } finally {
        await context.close();
        if (options) await site.close();
      }
    });
  }
});

test('served under a path of its server, the site installs, and plays offline there', async () => {
  const site = await serve(SITE, 0, { prefix: '/games/zorvat/' });
  const { context, page } = await s.profile();
  try {
    await open(page, site.url);
    assert.equal(await activeWorker(page), `${site.url}sw.js`, 'the worker');
    assert.equal(await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).scope), site.url,
      'the worker\'s scope');
    const cdp = await context.newCDPSession(page);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, [], 'what keeps the browser from installing it');
    const { url, data } = await cdp.send('Page.getAppManifest');
    await cdp.detach();
    const manifest = JSON.parse(data);
    for (const field of ['id', 'start_url', 'scope'])
      assert.equal(new URL(manifest[field], url).href, site.url, `the manifest's ${field}`);
    for (const icon of manifest.icons)
      assert.ok(new URL(icon.src, url).href.startsWith(site.url), `the icon ${icon.src}`);
    assert.deepEqual((await siteCaches(page)).map((c) => c.split(' ')[1]), [site.url], 'the worker\'s cache');

    await context.setOffline(true);
    await page.reload();
    await waitForStart(page);
    assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null), 'the worker served the page');
    const stylus = await Stylus.on(page);
    await stylus.tap(...PLACES.title);
    await waitForMaze(page, 'sub-path-offline-game');
    const outside = site.requests.filter((r) => !new URL(r, site.url).pathname.startsWith('/games/zorvat/'));
    assert.deepEqual(outside, [], 'what the page asked for outside its path');
  } finally {
    await context.close();
    await site.close();
  }
});

// The files that the worker of a folder of the site keeps.
const workerFiles = (site) =>
  Object.keys(JSON.parse(/const FILES = (\{[^}]*\});/.exec(readFileSync(join(site, 'sw.js'), 'utf8'))[1]));

// The build's own step that writes the worker, run over a folder of the site.
function writeWorker(site) {
  execFileSync('cmake', [`-DSITE=${site}`, `-DTEMPLATE=${join(WEB, 'sw.js')}`,
    `-DFILES=${workerFiles(site).join(';')}`, '-P', join(WEB, 'worker.cmake')]);
}

test('the next load after a new build is served runs the new build, and never a mix', async (t) => {
  const copy = mkdtempSync(join(tmpdir(), 'zorvat-site-'));
  cpSync(SITE, copy, { recursive: true });
  const site = await serve(copy);
  const context = await s.context();
  const page = await context.newPage();
  const marked = () => globalThis.zorvatBuild === 'new';
  try {
    await open(page, site.url);
    await activeWorker(page);
    const [old] = await siteCaches(page);
    assert.equal(old, `zorvat ${site.url} ${/const VERSION = '([0-9a-f]{16})'/.exec(readFileSync(join(copy, 'sw.js'), 'utf8'))[1]}`);
    // The browser's first look for a new worker after one is installed can take it seconds,
    // longer than the page waits for it: it is made here, before there is one to find.
    await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());

    // The new build: page.js changed, and the worker that names it.
    const original = readFileSync(join(copy, 'page.js'));
    appendFileSync(join(copy, 'page.js'), "globalThis.zorvatBuild = 'new';\n");
    writeWorker(copy);

    await t.test('a server with the new worker but an old file: the old version plays on', async () => {
      writeFileSync(join(copy, 'page.js'), original);
      site.requests.length = 0;
      await page.reload();
      await waitForStart(page);
      // The page itself came from the cache; the new worker fetched the site to install.
      assert.deepEqual(site.requests.filter((r) => r !== '/sw.js').sort(),
        workerFiles(copy).map((name) => `/${name}`).sort(), 'what the server was asked for');
      assert.equal(await page.evaluate(marked), false, 'the page runs the old page.js');
      assert.deepEqual(await siteCaches(page), [old], 'the caches');
      assert.equal(await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).waiting), null,
        'no new version waits');
    });

    await t.test('the whole new build: the next load runs it', async () => {
      appendFileSync(join(copy, 'page.js'), "globalThis.zorvatBuild = 'new';\n");
      await page.reload();
      await waitForStart(page, marked);
      const now = await siteCaches(page);
      assert.equal(now.length, 1, `one cache: ${now}`);
      assert.notEqual(now[0], old, 'the new version\'s cache');
      const stylus = await Stylus.on(page);
      await stylus.tap(...PLACES.title);
      await waitForMaze(page, 'new-build-game');
    });
  } finally {
    await context.close();
    await site.close();
    rmSync(copy, { recursive: true, force: true });
  }
});

test('two copies of the site on one server keep a cache each', async () => {
  const top = mkdtempSync(join(tmpdir(), 'zorvat-sites-'));
  for (const name of ['old', 'new']) cpSync(SITE, join(top, name), { recursive: true });
  appendFileSync(join(top, 'new', 'page.js'), "globalThis.zorvatBuild = 'new';\n");
  writeWorker(join(top, 'new'));
  const site = await serve(top);
  const context = await s.context();
  try {
    const page = await context.newPage();
    for (const name of ['old', 'new']) {
      await open(page, `${site.url}${name}/`);
      assert.equal(await activeWorker(page), `${site.url}${name}/sw.js`);
    }
    const kept = (await siteCaches(page)).map((c) => c.split(' ')[1]).sort();
    assert.deepEqual(kept, [`${site.url}new/`, `${site.url}old/`], 'the sites whose caches are kept');
  } finally {
    await context.close();
    await site.close();
    rmSync(top, { recursive: true, force: true });
  }
});

function freePort() {
  return new Promise((done, failed) => {
    const server = createServer().once('error', failed).listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => done(port));
    });
  });
}

test('opened as a file, the page says that it must be served, and its command serves it', async () => {
  // A folder whose name needs quoting in the shell.
  const top = mkdtempSync(join(tmpdir(), 'zorvat-file-'));
  const folder = join(top, "Zorvat's site");
  cpSync(SITE, folder, { recursive: true });
  const context = await s.context();
  const page = await context.newPage();
  let server = null;
  try {
    await page.goto(pathToFileURL(join(folder, 'index.html')).href);
    await page.locator('#notice').waitFor({ state: 'visible', timeout: 5000 });
    await keepPage(page, 'opened-as-file');
    assert.match(await page.locator('#notice-text').textContent(), /has to be served by a web server/);
    const command = await page.locator('#notice-command').textContent();
    assert.match(command, /^python3 -m http\.server 8000 --bind 127\.0\.0\.1 -d /);
    assert.equal(await page.evaluate(() => globalThis.zorvat.frames), 0, 'no program ran');

    // The command as shown, on a port that is free here rather than 8000.
    const port = await freePort();
    server = spawn('sh', ['-c', `exec ${command.replace(' 8000 ', ` ${port} `)}`], { stdio: 'ignore' });
    const url = `http://127.0.0.1:${port}/`;
    const until = Date.now() + 10000;
    for (;;) {
      try {
        await page.goto(url);
        break;
      } catch (error) {
        if (Date.now() > until) throw error;
        await new Promise((done) => setTimeout(done, 100));
      }
    }
    await waitForStart(page);
    // And, served so, it installs its worker.
    assert.equal(await activeWorker(page), `${url}sw.js`);
  } finally {
    server?.kill();
    await context.close();
    rmSync(top, { recursive: true, force: true });
  }
});
