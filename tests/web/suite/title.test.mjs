// The page opens on the title screen, the same pixels as the desktop's picture of it, with the
// prompt blinking; where a whole scale fills the window, the screen takes the largest, crisp.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { canvasPlacement, keep, keepPage, open, readScreen, SCREEN } from '../lib/browser.mjs';
import { misdrawn, screenAndPicture } from '../lib/display.mjs';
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

// Windows where a whole scale fills nine tenths of the side that bounds the screen, or whose
// display pixels are page pixels: fit.test.mjs has those where a fraction fills more.
test('the screen takes the largest whole scale that fits the window, each device pixel a square', async (t) => {
  const windows = [
    { width: 760, height: 1000, ratio: 1 }, { width: 390, height: 844, ratio: 1 },
    { width: 1280, height: 720, ratio: 1 }, { width: 1200, height: 1300, ratio: 1 },
    // At 3, four display pixels a device pixel make 426.667 page pixels, no whole number of
    // the page's layout unit (a 64th of a page pixel).
    { width: 800, height: 700, ratio: 2 }, { width: 390, height: 450, ratio: 3 },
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

      // What the page shows: every device pixel a square of its own colour, no smoothing.
      const { screen, shown } = await screenAndPicture(page);
      const wrong = misdrawn(shown, screen, 0);
      if (wrong.length > 0) await keepPage(page, `scale-${width}x${height}@${ratio}`);
      assert.equal(wrong.length, 0, 'display pixels that are not their device pixel\'s colour');
      await context.close();
    });
  }
});
