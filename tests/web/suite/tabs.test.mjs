// One game at a time: a second tab of the page says that Zorvat is already running in another
// tab and runs no game of its own; the first is brought to attention, keeps its game and goes
// on taking input.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { keep, keepPage, open, readScreen, Stylus, waitForScreen } from '../lib/browser.mjs';
import { findPath, readMaze } from '../lib/maze.mjs';
import { PLACES, REGIONS, same, assertSame } from '../lib/screens.mjs';
import { session } from '../lib/session.mjs';

const s = session();
const ALREADY_RUNNING = 'Zorvat is already running in another tab.';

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
