// Settings the browser will not keep, and settings the program cannot start with. Where the site
// may not store anything (the storage refused) or its storage is full, the game plays with its
// settings in memory, and the page says once, beside the game, that they will not be kept.
// Where the stored settings end the program at its start (message 500: a hive too large, not a
// hive at all, a value out of range), the page offers them for download and to put them aside,
// under another name, and start again with the installed ones.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { keepPage, open, readScreen, Stylus, waitForMaze, waitForScreen } from '../lib/browser.mjs';
import { chooseLargestMaze, PLACES, reference, REGIONS, same } from '../lib/screens.mjs';
import { DOCSHOTS_HIVE, DOCSHOTS_TIME, HIVE_KEY, hiveDword, session } from '../lib/session.mjs';

const s = session();
// A phone in portrait, where the page has room below the screen, and in landscape, where it has
// room beside it.
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const PHONE_LANDSCAPE = { ...PHONE, viewport: { width: 844, height: 390 } };
const ASIDE = `${HIVE_KEY}.bad`;
// A document of the site's origin that is not the game's page (the browser's look for its icon
// at the server's root answered with nothing).
async function anotherPage(context) {
  await context.route('**/favicon.ico', (route) => route.fulfill({ status: 204 }));
  const page = await context.newPage();
  await page.goto(`${s.site.url}manifest.webmanifest`);
  return page;
}
const NOT_KEPT = /will not be kept/;

// Before the page's own scripts: the storage throws as a browser's does when the site may not
// store data.
function refuseStorage() {
  Object.defineProperty(window, 'localStorage', {
    configurable: true,
    get() {
      throw new DOMException('The operation is insecure.', 'SecurityError');
    },
  });
}

// Fills the origin's storage, from a page of the site's server that is not the game's, until
// not one more character fits; returns the names of the items that fill it.
async function fillStorage(context) {
  const page = await anotherPage(context);
  const items = await page.evaluate(() => {
    let n = 0;
    for (let size = 1 << 20; size >= 1; size >>= 1) {
      const chunk = 'x'.repeat(size);
      for (;;) {
        try {
          localStorage.setItem(`filler ${n}`, chunk);
          ++n;
        } catch {
          break;
        }
      }
    }
    return Array.from({ length: n }, (_, i) => `filler ${i}`);
  });
  await page.close();
  return items;
}

const storedItems = (page) => page.evaluate(() => {
  const out = {};
  for (let i = 0; i < localStorage.length; ++i) out[localStorage.key(i)] = localStorage.getItem(localStorage.key(i));
  return out;
});

const title = () => reference('title');
const onTitle = (page, name) => waitForScreen(page, name, (sc) => same(sc, title(), REGIONS.screen, [REGIONS.prompt, REGIONS.navBar]));

test('with the storage refused or full, the game plays and the page says once that its settings will not be kept', async (t) => {
  for (const [storage, phone] of [['refused', PHONE_LANDSCAPE], ['full', PHONE]]) {
    await t.test(`the storage ${storage}`, async () => {
      const context = await s.context({ clock: DOCSHOTS_TIME, ...phone });
      const page = await context.newPage();
      // Every time the page shows the note.
      await context.addInitScript(() => {
        globalThis.notesShown = 0;
        addEventListener('DOMContentLoaded', () => {
          const note = document.getElementById('note');
          if (note) new MutationObserver(() => { if (!note.hidden) ++globalThis.notesShown; })
            .observe(note, { attributes: true, attributeFilter: ['hidden'] });
        });
      });
      let filler = [];
      if (storage === 'refused') await context.addInitScript(refuseStorage);
      else filler = await fillStorage(context);
      try {
        for (const run of ['first', 'second']) {
          if (run === 'first') await open(page, s.site.url);
          else await page.reload();
          await page.waitForFunction(() => globalThis.zorvat?.frames > 0, null, { timeout: 15000 });
          const note = page.locator('#note');
          await note.waitFor({ state: 'visible', timeout: 5000 });
          assert.match(await note.textContent(), NOT_KEPT);
          await keepPage(page, `storage-${storage}-${run}`);
          // Beside the game, not over it: the screen shows the title, not a message.
          await onTitle(page, `storage-${storage}-${run}-title`);
          const box = await note.boundingBox();
          const screen = await page.locator('#screen').boundingBox();
          assert.ok(box.y >= screen.y + screen.height - 0.5 || box.x >= screen.x + screen.width - 0.5,
            `the note ${JSON.stringify(box)} lies beside the screen ${JSON.stringify(screen)}`);

          // The game runs on its settings in memory: the maze size chosen is the next game's,
          // until the page goes.
          const stylus = await Stylus.on(page);
          if (run === 'first') await chooseLargestMaze(page, stylus);
          await stylus.tap(...PLACES.title);
          const { maze } = await waitForMaze(page, `storage-${storage}-${run}-game`);
          assert.equal(maze.size, run === 'first' ? 25 : 10, 'the maze size');
          await page.getByRole('button', { name: 'OK' }).click();
          await note.waitFor({ state: 'hidden', timeout: 2000 });
          assert.equal(await page.evaluate(() => globalThis.notesShown), 1, 'times the note was shown');
          assert.equal(await page.evaluate(() => globalThis.zorvat.ended), undefined, 'the program runs on');
        }
        if (storage === 'full') {
          const left = await storedItems(page);
          assert.equal(left[HIVE_KEY], undefined, 'no hive stored');
          assert.ok(filler.length > 0, 'items that filled the storage');
          assert.deepEqual(Object.keys(left).sort(), filler.sort(), 'the site\'s other items, all kept');
        }
      } finally {
        await context.close();
      }
    });
  }
});

// The hive's text with a comment line that makes it `size` bytes long.
const padded = (size) => {
  const text = DOCSHOTS_HIVE.replace('\n\n', `\n\n; ${'x'.repeat(size - DOCSHOTS_HIVE.length - 3)}\n`);
  assert.equal(new TextEncoder().encode(text).length, size);
  return text;
};

const UNREADABLE = [
  { name: 'a hive one byte larger than a hive may be', text: padded((1 << 20) + 1) },
  { name: 'not a hive', text: 'Zorvat\u2019s settings\n' },
  { name: 'a maze size out of range', text: DOCSHOTS_HIVE.replace('dword:0000000f', 'dword:00000063'),
    aside: 'settings put aside before' },
  { name: 'a hive too large in a full storage', text: padded((1 << 20) + 1), full: true },
];

test('where the stored settings end the program at its start, the page offers to put them aside and start again', async (t) => {
  for (const { name, text, aside, full } of UNREADABLE) {
    await t.test(name, async () => {
      const context = await s.context({ clock: DOCSHOTS_TIME, ...PHONE });
      const seed = await anotherPage(context);
      await seed.evaluate(([key, value, other, old]) => {
        localStorage.setItem(key, value);
        if (old !== null) localStorage.setItem(other, old);
      }, [HIVE_KEY, text, ASIDE, aside ?? null]);
      await seed.close();
      if (full) await fillStorage(context);
      const page = await context.newPage();
      try {
        for (const load of ['first', 'again']) {
          if (load === 'first') await page.goto(s.site.url);
          else await page.reload();
          // Message 500 on the screen, until it is closed with its OK (Enter); then the program
          // has ended.
          await page.waitForFunction(() => globalThis.zorvat?.frames > 0, null, { timeout: 15000 });
          const message = await readScreen(page);
          assert.ok(!same(message, title(), REGIONS.mazeWindow), 'a message over the screen');
          await page.keyboard.press('Enter');
          await page.waitForFunction(() => globalThis.zorvat.ended !== undefined, null, { timeout: 5000 });
          await page.getByRole('button', { name: 'Put them aside and start again' }).waitFor({ timeout: 5000 });
          await keepPage(page, `unreadable-${name.replace(/ /g, '-')}-${load}`);
        }
        // The download holds the stored text, byte for byte.
        const [download] = await Promise.all([page.waitForEvent('download'), page.getByRole('link', { name: 'Download them' }).click()]);
        assert.match(download.suggestedFilename(), /\.reg$/);
        assert.equal(readFileSync(await download.path(), 'utf8'), text, 'the downloaded settings');

        await page.getByRole('button', { name: 'Put them aside and start again' }).click();
        if (full) {
          // No room for a copy: the page says so, and starts again without them once they are
          // downloaded.
          await page.getByText(/no room/).waitFor({ timeout: 5000 });
          await keepPage(page, `unreadable-${name.replace(/ /g, '-')}-no-room`);
          await page.getByRole('button', { name: 'Start again without them' }).click();
        }
        await page.waitForFunction(() => globalThis.zorvat?.frames > 0 && globalThis.zorvat.ended === undefined,
          null, { timeout: 15000 });
        await onTitle(page, `unreadable-${name.replace(/ /g, '-')}-started`);
        const stylus = await Stylus.on(page);
        await stylus.tap(...PLACES.title);
        const { maze } = await waitForMaze(page, `unreadable-${name.replace(/ /g, '-')}-game`);
        assert.equal(maze.size, 10, 'the installed maze size');

        const items = await storedItems(page);
        assert.equal(hiveDword(items[HIVE_KEY], 'Size'), 10, 'the installed hive');
        if (full) {
          assert.equal(items[ASIDE], undefined, 'nothing put aside in a full storage');
        } else if (aside !== undefined) {
          assert.equal(items[ASIDE], aside, 'what was put aside before, kept');
          assert.equal(items[`${ASIDE}-2`], text, 'the settings put aside beside it');
        } else {
          assert.equal(items[ASIDE], text, 'the settings put aside');
        }
      } finally {
        await context.close();
      }
    });
  }
});
