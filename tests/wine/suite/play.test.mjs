// zorvat.exe, built against the platform's own headers, played on Wine as a person would: the
// title, pixel for pixel the headless device's; About; a game read from the screen and solved
// to the win; Return and its question; the Options sheet's maze size and count-down, a
// count-down run out; the settings kept in the registry across a restart; a second start; the
// close button. One prefix and one X server for the whole file, the tests in this order.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { findPath, isPerfect, readMaze, turns } from '../../web/lib/maze.mjs';
import { CLIENT, PROGRAM, WineSession, waitFor } from '../lib/wine.mjs';
import { PLACES, REGIONS, SHEET, differences, keepDifference, reference, same } from '../lib/screens.mjs';

const KEY = 'HKCU\\Software\\VORKAL\\Zorvat';  // the handheld's HKEY_LOCAL_MACHINE key, kept for the user
const MACHINE_KEY = 'HKLM\\Software\\VORKAL\\Zorvat';
const DEFAULTS = { EnableSound: 1, Size: 10, TimerMode: 0, TimerLimit: 0 };
// The maze window is the client area above the button bar.
const MAZE_WINDOW = { left: 0, top: 0, width: CLIENT.width, height: CLIENT.height - 26 };

const wine = new WineSession();
let program;  // the running first start: { child, exit }
const title = reference('title');
const won = reference('won');

before(() => wine.start(), { timeout: 180000 });
after(() => wine.stop());

// Waits until the client area shows `want` in `region`; keeps the picture as `name` either way.
async function expectClient(name, want, region = REGIONS.client, timeout = 8000) {
  let shown;
  try {
    await waitFor(name, async () => {
      shown = await wine.captureClient();
      return same(shown, want, region) || undefined;
    }, timeout, 200);
  } catch {
    assert.fail(keepDifference(name, shown, want, region));
  }
  await wine.keep(name);
  return shown;
}

// Waits until the client area shows a maze that can be read; returns it and the picture.
async function expectMaze(name, timeout = 8000) {
  const found = await waitFor(`${name}: a maze on the screen`, async () => {
    const screen = await wine.captureClient();
    try {
      return { screen, maze: readMaze(screen, MAZE_WINDOW) };
    } catch {
      return undefined;
    }
  }, timeout, 200);
  await wine.keep(name);
  return found;
}

// The top-level windows of the program besides the main window: dialogs and message boxes.
async function others() {
  return (await wine.windows()).filter((id) => id !== wine.main);
}

async function expectOther(name, timeout = 8000) {
  const [id] = await waitFor(`${name}: a window over the main window`, async () => {
    const ids = await others();
    return ids.length > 0 ? ids : undefined;
  }, timeout);
  await wine.keep(name);
  return { id, ...(await wine.geometry(id)) };
}

async function expectNoOther(name, timeout = 8000) {
  await waitFor(`${name}: no window over the main window`, async () => (await others()).length === 0, timeout);
}

const centre = (maze, cell) => {
  const r = maze.rect(cell.x, cell.y);
  return [r.cx, r.cy];
};

// The main window's close button: the right end of its caption.
async function closeByButton() {
  const { frame } = await wine.clientOrigin();
  await wine.click(frame.x + frame.width - 14, frame.y + 11);
  return program.exit;
}

// The platform's own DLLs, which zorvat.exe may import; everything else is linked into it.
const SYSTEM_DLLS = ['advapi32.dll', 'comctl32.dll', 'gdi32.dll', 'kernel32.dll', 'msimg32.dll',
  'msvcrt.dll', 'user32.dll', 'winmm.dll'];

test('zorvat.exe imports the platform\'s DLLs alone and holds nothing of the device', () => {
  const objdump = spawnSync('x86_64-w64-mingw32-objdump', ['-p', PROGRAM], { encoding: 'utf8' });
  assert.equal(objdump.status, 0, objdump.stderr);
  const dlls = [...objdump.stdout.matchAll(/DLL Name: (\S+)/g)].map((m) => m[1].toLowerCase());
  assert.ok(dlls.includes('user32.dll') && dlls.includes('comctl32.dll'), dlls.join(' '));
  assert.deepEqual(dlls.filter((d) => !SYSTEM_DLLS.includes(d)), []);
  // The device's code lives in the namespace ce; the game's start-up is there.
  const nm = spawnSync('x86_64-w64-mingw32-nm', ['-C', PROGRAM], { encoding: 'utf8', maxBuffer: 1 << 26 });
  assert.equal(nm.status, 0, nm.stderr);
  assert.match(nm.stdout, / InitInstance\b/);
  assert.deepEqual(nm.stdout.split('\n').filter((l) => / ce::/.test(l)), []);
});

test('the first start installs the defaults and opens on the title, pixel for pixel the device\'s', async () => {
  assert.deepEqual(await wine.dwords(KEY), {}, 'a fresh prefix holds no settings');
  program = wine.launch();
  await wine.mainWindow();
  const { frame } = await wine.clientOrigin();
  assert.ok(frame.width > CLIENT.width && frame.height > CLIENT.height, 'the window has a frame and a caption');
  // The prompt blinks: the picture with it shown comes every 3 seconds.
  await expectClient('title', title);
  await wine.keepWindows('title');
  assert.deepEqual(await wine.dwords(KEY), DEFAULTS);
  assert.deepEqual(await wine.dwords(MACHINE_KEY), {}, 'nothing is written to the machine\'s part');
});

// The ways to close About, each standing for the handheld's "ok": its OK button (at the bottom
// right of its client area), Enter, Escape and the close box.
const ABOUT_CLOSERS = {
  'the OK button': (about) => wine.click(about.x + about.width - 3 - 8 - 37, about.y + about.height - 3 - 8 - 11),
  'Enter': () => wine.key('Return'),
  'Escape': () => wine.key('Escape'),
  'the close box': (about) => wine.click(about.x + about.width - 14, about.y + 11),
};

test('About opens over the screen and closes with OK, Enter, Escape or its close box', async (t) => {
  for (const [how, close] of Object.entries(ABOUT_CLOSERS)) {
    await t.test(how, async () => {
      await wine.tap(...PLACES.about);
      const about = await expectOther('about');
      await wine.keepWindows('about');
      const main = await wine.clientOrigin();
      assert.ok(about.x <= main.x && about.y <= main.y &&
        about.x + about.width >= main.x + CLIENT.width && about.y + about.height >= main.y + CLIENT.height,
        'the dialog covers the screen');
      await close(about);
      await expectNoOther('about closed');
      await expectClient('about-closed', title);
    });
  }
});

test('a tap starts a game; its maze, read from the screen, is solved by drags and taps to the win', async () => {
  await wine.tap(...PLACES.title);
  const { maze } = await expectMaze('game');
  await wine.keepWindows('game');
  assert.equal(maze.size, DEFAULTS.Size);
  assert.ok(isPerfect(maze), 'the walls read are a perfect maze');
  // Half the way dragged cell by cell, the rest tapped stretch by stretch.
  const path = findPath(maze);
  const half = Math.floor(path.length / 2);
  await wine.drag(path.slice(0, half + 1).map((c) => centre(maze, c)));
  await waitFor('the dragged trail', async () => {
    const shown = readMaze(await wine.captureClient(), MAZE_WINDOW);
    return shown.trail.length >= half || undefined;
  });
  await wine.keep('game-half-way');
  for (const cell of turns(path.slice(half))) {
    if ((await others()).length > 0) break;
    await wine.tap(...centre(maze, cell));
  }
  await expectOther('won');
  await wine.keepWindows('won');
  await wine.key('Return');
  await expectNoOther('won closed');
  const shown = readMaze(await wine.captureClient(), MAZE_WINDOW);
  assert.ok(shown.trail.some((c) => c.x === maze.exit.x && c.y === maze.exit.y), 'the trail reaches the exit');
  // The game is over: the bar shows Return alone, as on the device.
  await expectClient('won-closed', won, REGIONS.buttonBar);
});

test('Return goes back at once after a game, and asks first during one', async () => {
  await wine.tap(...PLACES.returnButton);
  await expectClient('returned', title);
  assert.equal((await others()).length, 0, 'no question after the game');

  await wine.tap(...PLACES.title);
  const { screen } = await expectMaze('second-game');
  await wine.tap(...PLACES.returnButton);
  await expectOther('return-question');
  await wine.key('Escape');
  await expectNoOther('return-cancelled');
  await expectClient('return-cancelled', screen, REGIONS.maze);
  await wine.tap(...PLACES.returnButton);
  await expectOther('return-question-again');
  await wine.key('Return');
  await expectNoOther('return-confirmed');
  await expectClient('return-confirmed', title);
});

// The right end of the longest run of dark pixels in a row of the picture's upper third: the line
// under a page's header.
function headerLineEnd(picture) {
  let best = { length: 0, end: 0 };
  for (let y = 0; y < picture.height / 3; ++y) {
    let start = -1;
    for (let x = 0; x <= picture.width; ++x) {
      const i = (y * picture.width + x) * 4;
      const dark = x < picture.width && picture.data[i] + picture.data[i + 1] + picture.data[i + 2] < 150;
      if (dark && start < 0) start = x;
      if (!dark && start >= 0) {
        if (x - start > best.length) best = { length: x - start, end: x };
        start = -1;
      }
    }
  }
  return best.end;
}

test('the Options sheet sets the size and a count-down for the next game, which runs out', async () => {
  await wine.tap(...PLACES.options);
  const sheet = await expectOther('options-general');
  await wine.keepWindows('options-general');
  // The sheet has the handheld's size: it lies over the main window, frame on frame, and the
  // page's header (a line under "Options") runs across the whole page, to its right edge.
  const { frame } = await wine.clientOrigin();
  assert.deepEqual([sheet.x, sheet.y, sheet.width, sheet.height], [frame.x, frame.y, frame.width, frame.height]);
  const picture = await wine.capture(sheet.x, sheet.y, sheet.width, sheet.height);
  assert.ok(headerLineEnd(picture) >= sheet.width - 12,
    `the header's line ends at x ${headerLineEnd(picture)} of a sheet ${sheet.width} wide`);
  const at = ([x, y]) => wine.click(sheet.x + x, sheet.y + y);
  await at(SHEET.mazeSizeTab);
  await wine.keep('options-maze-size');
  await at(SHEET.sliderThumb);
  await wine.key('Right', 'Right', 'Right', 'Right', 'Right');
  await wine.keepWindows('options-maze-size');
  await at(SHEET.timerTab);
  await at(SHEET.countDown);
  await wine.keepWindows('options-timer');
  await at(SHEET.ok);
  await expectNoOther('options closed');
  await expectClient('options-closed', title);
  assert.deepEqual(await wine.dwords(KEY), DEFAULTS, 'the registry receives the settings at the end');

  await wine.tap(...PLACES.title);
  const { maze } = await expectMaze('count-down-game');
  assert.equal(maze.size, 15);
  // 15 seconds, 00:00 for one more, then the time-out message.
  const started = Date.now();
  await expectOther('timed-out', 25000);
  const seconds = (Date.now() - started) / 1000;
  assert.ok(seconds > 13 && seconds < 22, `the count-down ran out after ${seconds} s`);
  await wine.key('Return');
  await expectNoOther('timed-out closed');
  await expectClient('timed-out-closed', won, REGIONS.buttonBar);
});

test('the close button ends the program with code 0, and the settings are kept', async () => {
  assert.equal(await closeByButton(), 0);
  assert.deepEqual(await wine.dwords(KEY), { EnableSound: 1, Size: 15, TimerMode: 1, TimerLimit: 0 });
});

test('the next start takes the kept settings', async () => {
  program = wine.launch();
  await wine.mainWindow();
  await expectClient('restarted', title);
  await wine.tap(...PLACES.title);
  const { maze } = await expectMaze('restarted-game');
  assert.equal(maze.size, 15);
});

test('a second start brings the first to the front and ends with code 0', async () => {
  // Another program over the first: Wine's notepad, at the top left of the screen.
  const cover = wine.launchOther('notepad');
  const game = await wine.captureClient();
  await waitFor('notepad over the game', async () =>
    differences(await wine.captureClient(), game, REGIONS.mazeWindow) > 1000 || undefined);
  await wine.keep('covered');
  const second = wine.launch();
  assert.equal(await second.exit, 0);
  // The clock may have ticked before the cover took the focus: the maze below it is compared.
  await expectClient('brought-to-front', game, REGIONS.maze);
  cover.child.kill();
  await cover.exit;
  assert.equal(await closeByButton(), 0);
});
