// One game at a time: a second tab of the page says that Zorvat is already running in another
// tab and runs no game of its own; the first is brought to attention, keeps its game and goes
// on taking input. The second tab may take the game over: the first ends its game as closing
// does, its settings saved, and the second starts with them.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { keep, keepPage, open, readScreen, Stylus, waitForMaze, waitForScreen } from '../lib/browser.mjs';
import { findPath, readMaze } from '../lib/maze.mjs';
import { chooseLargestMaze, PLACES, REGIONS, same, assertSame } from '../lib/screens.mjs';
import { DOCSHOTS_TIME, HIVE_KEY, hiveDword, session } from '../lib/session.mjs';

const s = session();
const ALREADY_RUNNING = 'Zorvat is already running in another tab.';
const MOVED = 'Zorvat is now playing in another tab.';
const PLAY_HERE = 'Play in this tab';
const hive = (page) => page.evaluate((k) => localStorage.getItem(k), HIVE_KEY);

test('a second tab leaves the first tab its game', async () => {
  const context = await s.context();
  const first = await context.newPage();
  await open(first, s.site.url);
  const stylus = await Stylus.on(first);
  await stylus.tap(...PLACES.title);
  let maze;
  await waitForScreen(first, 'first-tab-game', (sc) => {
    try {
      maze = readMaze(sc);
      return true;
    } catch {
      return false;
    }
  });
  const path = findPath(maze);
  const step = maze.rect(path[1].x, path[1].y);
  await stylus.tap(step.cx, step.cy);
  const before = await waitForScreen(first, 'first-tab-trail', (sc) => readMaze(sc).trail.length > 0);

  const second = await context.newPage();
  await second.goto(s.site.url);
  await second.getByText(ALREADY_RUNNING, { exact: true }).waitFor({ state: 'visible', timeout: 10000 });
  await keepPage(second, 'second-tab');
  assert.ok(await second.evaluate(() => globalThis.zorvat?.ended !== undefined),
    'the second tab\'s program has ended');

  // The first tab is brought to attention: its title flashes or the page shows a notice.
  await first.waitForFunction(() => document.title !== 'Zorvat' ||
    [...document.querySelectorAll('[role=status], [role=alert]')].some((e) => !e.hidden && e.textContent.trim() !== ''),
  null, { timeout: 5000 });

  // The first tab still shows its game, the same maze and trail, and takes the next move.
  await first.bringToFront();
  const now = await readScreen(first);
  assertSame('first-tab-kept', now, before, REGIONS.mazeWindow, [REGIONS.timeDisplay]);
  const next = maze.rect(path[2].x, path[2].y);
  await stylus.tap(next.cx, next.cy);
  const moved = await waitForScreen(first, 'first-tab-moved', (sc) => !same(sc, now, REGIONS.mazeWindow, [REGIONS.timeDisplay]));
  keep('first-tab-after', moved);
  assert.ok(await first.evaluate(() => globalThis.zorvat.ended === undefined), 'the first tab\'s program runs on');
  await context.close();
});

// The tab asked to play: it loads again, and its program runs this time.
async function waitForPlaying(page) {
  const until = Date.now() + 15000;
  for (;;) {
    try {
      if (await page.evaluate(() => globalThis.zorvat?.frames > 0 && globalThis.zorvat.ended === undefined)) return;
    } catch {
      // the page was loading again
    }
    if (Date.now() > until) throw new Error('the tab that took the game over never started it');
    await new Promise((done) => setTimeout(done, 50));
  }
}

test('a second tab takes the game over, with the settings the first saved as it ended its game', async () => {
  // The desktop's pictures' clock: the title that the Options close onto is compared with theirs.
  const context = await s.context({ clock: DOCSHOTS_TIME });
  const first = await context.newPage();
  await open(first, s.site.url);
  let stylus = await Stylus.on(first);
  await chooseLargestMaze(first, stylus);
  await stylus.tap(...PLACES.title);
  await waitForMaze(first, 'takeover-first-game');
  assert.equal(hiveDword(await hive(first), 'Size'), 10, 'the first tab keeps its settings while it runs');

  const second = await context.newPage();
  await second.goto(s.site.url);
  await second.getByText(ALREADY_RUNNING, { exact: true }).waitFor({ state: 'visible', timeout: 10000 });
  await second.getByRole('button', { name: PLAY_HERE }).click();

  await first.getByText(MOVED, { exact: true }).waitFor({ state: 'visible', timeout: 10000 });
  await keepPage(first, 'takeover-first-moved');
  assert.equal(await first.evaluate(() => globalThis.zorvat.ended), 0, 'the first tab\'s program ended well');
  assert.equal(hiveDword(await hive(first), 'Size'), 25, 'the first tab saved its settings as it ended');

  await waitForPlaying(second);
  stylus = await Stylus.on(second);
  await stylus.tap(...PLACES.title);
  const { maze } = await waitForMaze(second, 'takeover-second-game');
  assert.equal(maze.size, 25, 'the second tab\'s game has the size chosen in the first');

  // And back: the first tab takes the game again from the second.
  await first.getByRole('button', { name: PLAY_HERE }).click();
  await second.getByText(MOVED, { exact: true }).waitFor({ state: 'visible', timeout: 10000 });
  await waitForPlaying(first);
  await context.close();
});
