// The settings survive a reload: the maze size changed on the Options sheet by taps is in the
// page's storage, in the hive's text, after a reload, and the next game has that size. The
// program saves them as it ends, whatever it shows when the page goes: a game, a message box, a
// dialog.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { keep, keepPage, open, Stylus, waitForMaze, waitForScreen } from '../lib/browser.mjs';
import { readMaze } from '../lib/maze.mjs';
import { chooseLargestMaze, PLACES, reference, REGIONS, same, tapToWin } from '../lib/screens.mjs';
import { DOCSHOTS_HIVE, DOCSHOTS_TIME, HIVE_KEY, hiveDword, session } from '../lib/session.mjs';

const s = session();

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
  await stylus.tap(...PLACES.mazeSizeTab);
  const mazeSize = reference('options-maze-size');
  await waitForScreen(page, 'options-maze-size', (sc) => same(sc, mazeSize));
  for (let i = 0; i < 6; ++i) await stylus.tap(...PLACES.sliderEnd);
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
  const { maze } = await waitForMaze(page, 'game-after-reload');
  assert.equal(maze.size, 25, 'the maze size after the reload');
  await context.close();
});

// Reaching each screen from the title, and seeing that it is shown.
const SCREENS = {
  'the title': async () => {},
  'a game': async (page, stylus) => {
    await stylus.tap(...PLACES.title);
    await waitForScreen(page, 'saved-game', (sc) => {
      try {
        return readMaze(sc).size === 25;
      } catch {
        return false;
      }
    });
  },
  'the win message': async (page, stylus) => {
    await SCREENS['a game'](page, stylus);
    await tapToWin(page, stylus, 'saved-won');
  },
  'About': async (page, stylus) => {
    await stylus.tap(...PLACES.about);
    const about = reference('about');
    await waitForScreen(page, 'saved-about', (sc) => same(sc, about));
  },
  'the Options sheet': async (page, stylus) => {
    await stylus.tap(...PLACES.options);
    const general = reference('options-general');
    await waitForScreen(page, 'saved-options', (sc) => same(sc, general));
  },
};

test('the settings are saved when the page goes, from every screen', async (t) => {
  const cases = [...Object.keys(SCREENS).map((screen) => ({ screen, end: 'reload' })),
    { screen: 'a game', end: 'close' }];
  for (const { screen, end } of cases) {
    await t.test(`${end} on ${screen}`, async () => {
      const context = await s.context({ clock: DOCSHOTS_TIME });
      let page = await context.newPage();
      await open(page, s.site.url);
      const stylus = await Stylus.on(page);
      await chooseLargestMaze(page, stylus);
      await SCREENS[screen](page, stylus);
      if (end === 'reload') {
        await page.reload();
      } else {
        await page.close({ runBeforeUnload: true });
        page = await context.newPage();
        await page.goto(s.site.url);
      }
      await page.waitForFunction(() => globalThis.zorvat?.frames > 0, null, { timeout: 15000 });
      assert.equal(hiveDword(await hive(page), 'Size'), 25, await hive(page));
      await context.close();
    });
  }
});
