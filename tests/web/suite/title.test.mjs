// The page opens on the title screen, the same pixels as the desktop's picture of it, with the
// prompt blinking; the screen is scaled by whole numbers to fit the window, crisp.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { canvasPlacement, keep, keepPage, open, readScreen, SCREEN } from '../lib/browser.mjs';
import { decodePng } from '../lib/png.mjs';
import { assertSame, reference, REGIONS, same } from '../lib/screens.mjs';
import { DOCSHOTS_TIME, session } from '../lib/session.mjs';

const s = session();

test('the title screen is the desktop\'s, and its prompt blinks', async () => {
  const context = await s.context({ clock: DOCSHOTS_TIME });
  const page = await context.newPage();
  await open(page, s.site.url);
  const title = reference('title');
  const seen = new Map();  // 'shown' or 'hidden' -> the screen
  const until = Date.now() + 6000;
  while (seen.size < 2 && Date.now() < until) {
    const screen = await readScreen(page);
    assertSame('title', screen, title, REGIONS.screen, [REGIONS.prompt]);
    const state = same(screen, title, REGIONS.prompt) ? 'shown' : 'hidden';
    if (!seen.has(state)) {
      seen.set(state, screen);
      keep(`title-prompt-${state}`, screen);
      if (state === 'shown') await keepPage(page, 'title-page');
    }
    await page.waitForTimeout(100);
  }
  assert.deepEqual([...seen.keys()].sort(), ['hidden', 'shown'],
    'the prompt should be seen both shown as on the desktop and hidden');
  await context.close();
});

// The largest whole scale at which the screen fits the window.
const fits = ({ width, height }) => Math.max(1, Math.floor(Math.min(width / SCREEN.width, height / SCREEN.height)));

test('the screen takes the largest whole scale that fits the window, each device pixel a square', async () => {
  const context = await s.context();
  const page = await context.newPage();
  await open(page, s.site.url);
  for (const viewport of [{ width: 760, height: 1000 }, { width: 390, height: 844 }, { width: 1280, height: 720 }, { width: 1200, height: 1300 }]) {
    await page.setViewportSize(viewport);
    await page.waitForFunction(([w, s]) => globalThis.zorvat.canvas.getBoundingClientRect().width === w * s,
      [SCREEN.width, fits(viewport)], { timeout: 3000 }).catch(() => {});
    const placement = await canvasPlacement(page);
    const where = `a window of ${viewport.width} x ${viewport.height}`;
    assert.equal(placement.canvasWidth, SCREEN.width, where);
    assert.equal(placement.canvasHeight, SCREEN.height, where);
    assert.equal(placement.scale, fits(viewport), `${where}: the scale`);
    assert.equal(placement.scaleY, placement.scale, `${where}: the same scale both ways`);
    assert.ok(placement.left >= 0 && placement.top >= 0 &&
      placement.left + placement.width <= viewport.width && placement.top + placement.height <= viewport.height,
      `${where}: the screen lies inside the window`);

    // What the page shows: every device pixel an s x s square of its own colour, no smoothing.
    // (A screen read before and after the page's picture, so that a blink between them is
    // not taken for a fault.)
    let screen, shot;
    for (let tries = 0; tries < 3; ++tries) {
      screen = await readScreen(page);
      shot = decodePng(await page.screenshot({ clip: {
        x: placement.left, y: placement.top, width: placement.width, height: placement.height } }));
      if (same(await readScreen(page), screen)) break;
    }
    let blurred = 0;
    for (let y = 0; y < shot.height; ++y) {
      for (let x = 0; x < shot.width; ++x) {
        const i = (y * shot.width + x) * 4;
        const j = (Math.floor(y / placement.scale) * SCREEN.width + Math.floor(x / placement.scale)) * 4;
        if (shot.data[i] !== screen.data[j] || shot.data[i + 1] !== screen.data[j + 1] || shot.data[i + 2] !== screen.data[j + 2])
          ++blurred;
      }
    }
    if (blurred > 0) await keepPage(page, `scale-${viewport.width}x${viewport.height}`);
    assert.equal(blurred, 0, `${where}: page pixels that are not their device pixel's colour`);
  }
  await context.close();
});
