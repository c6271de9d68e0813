// The screen fills the screen it has: a phone's width in portrait and its height in landscape,
// nine tenths at least, at a fraction of display pixels where a whole number would leave more
// empty; a desktop window at the largest whole number. At a fraction every pixel still shows
// its colour, blended only where two pixels meet, and every wall of a maze is as wide as the
// others. A finger's tap starts a game, and taps at the very corners of cells land in those
// cells; on a phone the page plays again offline, and another tab takes the game over.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { activeWorker, canvasPlacement, keepPage, open, readScreen, SCREEN, Stylus, waitForMaze } from '../lib/browser.mjs';
import { misdrawn, screenAndPicture, shownScreen, wallWidths } from '../lib/display.mjs';
import { findPath, readMaze } from '../lib/maze.mjs';
import { PLACES } from '../lib/screens.mjs';
import { session } from '../lib/session.mjs';

const s = session();

// A maze of 19 cells a side: cells 12.63 pixels wide, so that the walls fall at every phase
// of the fraction's pattern.
const HIVE_19 = 'REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\VORKAL\\Zorvat]\n' +
  '"EnableSound"=dword:00000001\n"Size"=dword:00000013\n' +
  '"TimerMode"=dword:00000000\n"TimerLimit"=dword:00000000\n';

// `fills` is the side of the window the screen must fill nine tenths of; `whole`, that the
// screen takes the largest whole number of display pixels a pixel that fits.
const SCREENS = [
  { name: 'phone-portrait', width: 390, height: 844, ratio: 3, phone: true, fills: 'width' },
  { name: 'phone-landscape', width: 844, height: 390, ratio: 3, phone: true, fills: 'height' },
  { name: 'desktop', width: 1280, height: 800, ratio: 1, whole: true },
  { name: 'desktop-fine', width: 800, height: 600, ratio: 2, fills: 'height' },
];

const playing = (page) => page.evaluate(() => globalThis.zorvat?.frames > 0 && globalThis.zorvat.ended === undefined);

async function waitUntil(what, test, timeout = 15000) {
  const until = Date.now() + timeout;
  for (;;) {
    try {
      if (await test()) return;
    } catch {
      // the page was loading again
    }
    if (Date.now() > until) throw new Error(`${what} within ${timeout} ms`);
    await new Promise((done) => setTimeout(done, 50));
  }
}

// Where the screen is, checked against the window: square pixels, inside it, from a whole
// display pixel, and filling what it must. Returns the share of each side it fills.
async function checkPlacement(page, { width, height, ratio, fills, whole }) {
  const placement = await canvasPlacement(page);
  assert.equal(placement.canvasWidth, SCREEN.width);
  assert.equal(placement.canvasHeight, SCREEN.height);
  const scale = placement.scale * ratio;
  assert.ok(Math.abs(scale - placement.scaleY * ratio) < 1e-6, `square pixels: ${scale} across, ${placement.scaleY * ratio} down`);
  assert.ok(placement.left >= 0 && placement.top >= 0 &&
    placement.left + placement.width <= width + 1e-6 && placement.top + placement.height <= height + 1e-6,
    'the screen lies inside the window');
  const onPixel = (v) => Math.abs(v - Math.round(v)) <= ratio / 64;
  assert.ok(onPixel(placement.left * ratio) && onPixel(placement.top * ratio),
    `the screen starts on a whole display pixel (${placement.left * ratio}, ${placement.top * ratio})`);
  // The canvas holds each pixel of the screen as a square of its own pixels, at least as large
  // as it is shown.
  assert.equal(placement.multiple, placement.multipleY);
  assert.ok(Number.isInteger(placement.multiple) && placement.multiple >= scale - 1e-6 && placement.multiple < scale + 1,
    `the canvas's pixels for each of the screen's: ${placement.multiple} at a scale of ${scale}`);
  const share = { width: placement.width / width, height: placement.height / height };
  if (fills) assert.ok(share[fills] >= 0.9, `the screen fills ${(share[fills] * 100).toFixed(1)} % of the ${fills}`);
  if (whole) {
    const largest = Math.floor(Math.min(width * ratio / SCREEN.width, height * ratio / SCREEN.height));
    assert.equal(scale, largest, 'the largest whole scale that fits');
  }
  return { share, scale, placement };
}

for (const screen of SCREENS) {
  const { name, width, height, ratio, phone } = screen;
  test(`${name}: ${width} x ${height} page pixels at ${ratio} display pixels each`, async (t) => {
    const context = await s.context({ viewport: { width, height }, deviceScaleFactor: ratio,
      isMobile: phone === true, hasTouch: true, hive: HIVE_19 });
    const page = await context.newPage();
    try {
      await open(page, s.site.url);
      await activeWorker(page);
      let fitted;
      await t.test('the screen fills the window', async () => {
        fitted = await checkPlacement(page, screen);
        await keepPage(page, `fit-${name}`);
        t.diagnostic(`${name}: ${(fitted.share.width * 100).toFixed(1)} % of the width, ` +
          `${(fitted.share.height * 100).toFixed(1)} % of the height, ${fitted.scale} display pixels a pixel`);
      });

      await t.test('every display pixel shows the colour of the pixels under it', async () => {
        const { screen: pixels, shown } = await screenAndPicture(page);
        const wrong = misdrawn(shown, pixels);
        if (wrong.length > 0) await keepPage(page, `fit-${name}-misdrawn`);
        assert.deepEqual(wrong.slice(0, 5), [], `${wrong.length} display pixels of another colour`);
      });

      let maze;
      await t.test('a tap of a finger starts a game, whose walls are all as wide', async () => {
        const stylus = await Stylus.on(page);
        await stylus.touch(...PLACES.title);
        ({ maze } = await waitForMaze(page, `fit-${name}-game`));
        assert.equal(maze.size, 19);
        await keepPage(page, `fit-${name}-game-page`);
        const widths = wallWidths(await shownScreen(page), maze);
        assert.ok(widths.length > 50, `${widths.length} walls measured`);
        const narrowest = Math.min(...widths), widest = Math.max(...widths);
        t.diagnostic(`${name}: walls ${narrowest.toFixed(2)} to ${widest.toFixed(2)} display pixels wide`);
        assert.ok(narrowest >= fitted.scale - 0.5 && widest <= fitted.scale + 0.5,
          `walls of one pixel are ${narrowest.toFixed(2)} to ${widest.toFixed(2)} display pixels wide at a scale of ${fitted.scale}`);
      });

      await t.test('taps at the corners of cells land in those cells', async () => {
        const stylus = await Stylus.on(page);
        const path = findPath(maze).slice(0, 5);
        const corners = [(r) => [r.L + 1, r.T + 1], (r) => [r.R - 1, r.B - 1], (r) => [r.R - 1, r.T + 1], (r) => [r.L + 1, r.B - 1]];
        for (let i = 1; i < path.length; ++i) await stylus.touch(...corners[i - 1](maze.rect(path[i].x, path[i].y)));
        const key = (c) => `${c.x},${c.y}`;
        const expected = path.slice(1).map(key).sort();
        await waitUntil('the trail never ran through the tapped cells', async () =>
          JSON.stringify(readMaze(await readScreen(page)).trail.map(key).filter((k) => k !== key(maze.start)).sort()) ===
          JSON.stringify(expected), 3000);
      });

      if (!phone) return;
      await t.test('turned over and back, the screen fills the window again, every pixel shown', async () => {
        for (const turned of [{ ...screen, width: height, height: width, fills: screen.fills === 'width' ? 'height' : 'width' }, screen]) {
          await page.setViewportSize({ width: turned.width, height: turned.height });
          // Once the page has heard of the new size; then, if never, what is wrong.
          await waitUntil('', async () => Boolean(await checkPlacement(page, turned)), 3000).catch(() => {});
          await checkPlacement(page, turned);
          const { screen: pixels, shown } = await screenAndPicture(page);
          const wrong = misdrawn(shown, pixels);
          if (wrong.length > 0) await keepPage(page, `fit-${name}-turned-misdrawn`);
          assert.deepEqual(wrong.slice(0, 5), [], `${wrong.length} display pixels of another colour, ${turned.width} x ${turned.height}`);
        }
      });

      await t.test('offline, the page loads again, fills the window and plays', async () => {
        await context.setOffline(true);
        await page.reload();
        await waitUntil('the page did not start again offline', () => playing(page));
        assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null), 'the worker served the page');
        const again = await checkPlacement(page, screen);
        assert.deepEqual(again.placement, fitted.placement, 'the same place as before');
        const stylus = await Stylus.on(page);
        await stylus.touch(...PLACES.title);
        await waitForMaze(page, `fit-${name}-offline-game`);
        await context.setOffline(false);
      });

      await t.test('another tab takes the game over and fills the window', async () => {
        const second = await context.newPage();
        await second.goto(s.site.url);
        const button = second.getByRole('button', { name: 'Play in this tab' });
        await button.waitFor({ state: 'visible', timeout: 10000 });
        await keepPage(second, `fit-${name}-another-tab`);
        await button.tap();
        await page.getByText('Zorvat is now playing in another tab.', { exact: true }).waitFor({ state: 'visible', timeout: 10000 });
        await waitUntil('the tab that took the game over never started it', () => playing(second));
        await checkPlacement(second, screen);
        const stylus = await Stylus.on(second);
        await stylus.touch(...PLACES.title);
        await waitForMaze(second, `fit-${name}-taken-over`);
      });
    } finally {
      await context.close();
    }
  });
}
