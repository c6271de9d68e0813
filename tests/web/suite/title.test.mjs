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

// The largest whole number of display pixels per device pixel at which the screen fits the
// window.
const fits = ({ width, height }, ratio) =>
  Math.max(1, Math.floor(Math.min(width * ratio / SCREEN.width, height * ratio / SCREEN.height)));

test('the screen takes the largest whole scale that fits the window, each device pixel a square', async (t) => {
  const windows = [
    { width: 760, height: 1000, ratio: 1 }, { width: 390, height: 844, ratio: 1 },
    { width: 1280, height: 720, ratio: 1 }, { width: 1200, height: 1300, ratio: 1 },
    // At 3, four display pixels a device pixel make 426.667 page pixels, no whole number of
    // the page's layout unit (a 64th of a page pixel).
    { width: 800, height: 600, ratio: 2 }, { width: 390, height: 844, ratio: 3 },
  ];
  for (const { width, height, ratio } of windows) {
    await t.test(`a window of ${width} x ${height} at ${ratio} display pixels a page pixel`, async () => {
      const context = await s.context({ viewport: { width, height }, deviceScaleFactor: ratio });
      const page = await context.newPage();
      await open(page, s.site.url);
      const placement = await canvasPlacement(page);
      assert.equal(placement.canvasWidth, SCREEN.width);
      assert.equal(placement.canvasHeight, SCREEN.height);
      // In display pixels, to the page's layout unit (a 64th of a page pixel).
      const whole = (v) => Math.abs(v - Math.round(v)) <= ratio / 64;
      const scale = Math.round(placement.scale * ratio);  // display pixels per device pixel
      assert.ok(whole(placement.scale * ratio) && Math.round(placement.scaleY * ratio) === scale &&
        whole(placement.scaleY * ratio),
        `the same whole scale both ways: ${placement.scale * ratio} across, ${placement.scaleY * ratio} down`);
      assert.equal(scale, fits({ width, height }, ratio), 'the scale');
      assert.ok(placement.left >= 0 && placement.top >= 0 &&
        placement.left + placement.width <= width && placement.top + placement.height <= height,
        'the screen lies inside the window');
      assert.ok(whole(placement.left * ratio) && whole(placement.top * ratio),
        `the screen starts on a whole display pixel (${placement.left * ratio}, ${placement.top * ratio})`);

      // What the page shows: every device pixel a square of its own colour, no smoothing. (A
      // screen read before and after the page's picture, so that a blink between them is not
      // taken for a fault.)
      let screen, shot;
      for (let tries = 0; tries < 3; ++tries) {
        screen = await readScreen(page);
        shot = decodePng(await page.screenshot({ clip: {
          x: placement.left, y: placement.top, width: placement.width, height: placement.height } }));
        if (same(await readScreen(page), screen)) break;
      }
      assert.equal(shot.width, SCREEN.width * scale, 'the picture of the screen\'s width');
      let blurred = 0;
      for (let y = 0; y < shot.height; ++y) {
        for (let x = 0; x < shot.width; ++x) {
          const i = (y * shot.width + x) * 4;
          const j = (Math.floor(y / scale) * SCREEN.width + Math.floor(x / scale)) * 4;
          if (shot.data[i] !== screen.data[j] || shot.data[i + 1] !== screen.data[j + 1] || shot.data[i + 2] !== screen.data[j + 2])
            ++blurred;
        }
      }
      if (blurred > 0) await keepPage(page, `scale-${width}x${height}@${ratio}`);
      assert.equal(blurred, 0, 'display pixels that are not their device pixel\'s colour');
      await context.close();
    });
  }
});
