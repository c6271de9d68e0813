// The settings survive a reload: the maze size changed on the Options sheet by taps is in the
// page's storage, in the hive's text, after a reload, and the next game has that size.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { keep, keepPage, open, Stylus, waitForScreen } from '../lib/browser.mjs';
import { readMaze } from '../lib/maze.mjs';
import { PLACES, reference, REGIONS, same, assertSame } from '../lib/screens.mjs';
import { DOCSHOTS_HIVE, DOCSHOTS_TIME, HIVE_KEY, hiveDword, session } from '../lib/session.mjs';

const s = session();

// The right end of the Maze Size page's slider: each tap there moves the thumb a page towards
// it, until the thumb stands there at the largest size.
const SLIDER_END = [186, 69];
// The sheet's tabs along the bottom.
const MAZE_SIZE_TAB = [83, 307];

const hive = (page) => page.evaluate((k) => localStorage.getItem(k), HIVE_KEY);

test('a maze size chosen on the Options sheet survives a reload', async () => {
  // The hive the desktop's pictures were made with, and their clock, so that the pages of the
  // sheet can be compared with those pictures.
  const context = await s.context({ hive: DOCSHOTS_HIVE, clock: DOCSHOTS_TIME });
  const page = await context.newPage();
  await open(page, s.site.url);
  let stylus = await Stylus.on(page);

  await stylus.tap(...PLACES.options);
  const general = reference('options-general');
  await waitForScreen(page, 'options-general', (sc) => same(sc, general));
  await stylus.tap(...MAZE_SIZE_TAB);
  const mazeSize = reference('options-maze-size');
  await waitForScreen(page, 'options-maze-size', (sc) => same(sc, mazeSize));
  for (let i = 0; i < 6; ++i) await stylus.tap(...SLIDER_END);
  const moved = await waitForScreen(page, 'options-maze-size-25', (sc) => !same(sc, mazeSize));
  keep('options-maze-size-25', moved);
  await keepPage(page, 'options-page');
  await stylus.tap(...PLACES.navOk);
  const title = reference('title');
  await waitForScreen(page, 'options-closed', (sc) => same(sc, title, REGIONS.screen, [REGIONS.prompt]));
  // The program keeps its settings until it ends; this one has not ended yet.
  assert.equal(hiveDword(await hive(page), 'Size'), 15, 'the hive before the reload');

  await page.reload();
  await page.waitForFunction(() => globalThis.zorvat?.frames > 0, null, { timeout: 15000 });
  const text = await hive(page);
  assert.equal(hiveDword(text, 'Size'), 25, `the hive after the reload:\n${text}`);
  for (const [name, value] of [['EnableSound', 1], ['TimerMode', 0], ['TimerLimit', 0]])
    assert.equal(hiveDword(text, name), value, `${name} in the hive after the reload`);

  stylus = await Stylus.on(page);
  await stylus.tap(...PLACES.title);
  let maze;
  const screen = await waitForScreen(page, 'game-after-reload', (sc) => {
    try {
      maze = readMaze(sc);
      return true;
    } catch {
      return false;
    }
  });
  keep('game-after-reload', screen);
  assert.equal(maze.size, 25, 'the maze size after the reload');
  await context.close();
});
