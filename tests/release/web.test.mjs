// The web zip as a site's owner and a player use it: unpacked under a sub-path of a static
// server (/games/zorvat/), the page loads to the title, pixel for pixel the desktop's, asking for
// nothing outside its folder; after that first load it plays with the network gone: a tap on
// the title starts a game, solved to the win.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launch, newContext, readScreen, Stylus, waitForMaze, waitForScreen } from '../web/lib/browser.mjs';
import { PLACES, REGIONS, reference, same, tapToWin } from '../web/lib/screens.mjs';
import { serve } from '../web/lib/server.mjs';
import { DOCSHOTS_TIME } from '../web/lib/session.mjs';
import { FILES, ROOT, seconds, unzip } from './lib/release.mjs';

const PATH = '/games/zorvat/';

test('the web zip, served from a sub-path, loads to the title and then plays offline', { timeout: 120000 }, async (t) => {
  const root = mkdtempSync(join(tmpdir(), 'zorvat-web-'));
  const folder = join(root, ...PATH.split('/').filter(Boolean));
  let site, browser;
  t.after(async () => {
    await browser?.close();
    await site?.close();
    rmSync(root, { recursive: true, force: true });
  });
  const start = performance.now();
  unzip(FILES.webZip, folder);
  assert.ok(readdirSync(folder).includes('index.html'), 'the site is at the top of the zip');
  assert.equal(readFileSync(join(folder, 'LICENSE.txt'), 'utf8'), readFileSync(join(ROOT, 'LICENSE'), 'utf8'));
  site = await serve(root);
  browser = await launch();
  const context = await newContext(browser, { timezoneId: 'UTC' });
  await context.clock.setFixedTime(DOCSHOTS_TIME);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(`${error.stack ?? error}`));
  page.on('console', (message) => message.type() === 'error' && errors.push(`console: ${message.text()}`));

  const url = new URL(PATH, site.url).href;
  const load = performance.now();
  await page.goto(url);
  const title = reference('title');
  await waitForScreen(page, 'release-web-title', (screen) => same(screen, title, REGIONS.screen), 20000);
  t.diagnostic(`web: from the zip to the title ${seconds(start)} s (unpacked, served, chromium started; ` +
    `the first load to the title ${seconds(load)} s)`);
  const scope = await page.evaluate(async () => (await navigator.serviceWorker.ready).scope);
  assert.equal(scope, url, 'the worker keeps the site\'s folder');
  assert.deepEqual(site.requests.filter((r) => !r.startsWith(PATH)), [], 'requests outside the site\'s folder');

  await context.setOffline(true);
  await page.reload();
  await page.waitForFunction(() => globalThis.zorvat?.frames > 0, null, { timeout: 15000 });
  assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null && !navigator.onLine),
    'offline, the worker serves the page');
  await waitForScreen(page, 'release-web-offline-title', (screen) => same(screen, title, REGIONS.screen), 10000);
  const stylus = await Stylus.on(page);
  await stylus.tap(...PLACES.title);
  await waitForMaze(page, 'release-web-offline-game');
  await tapToWin(page, stylus, 'release-web-offline-won');
  assert.ok((await readScreen(page)).width > 0);
  assert.deepEqual(errors, [], 'the page reported errors');
});
