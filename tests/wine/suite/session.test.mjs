// zorvat.exe in the desktop's session: many starts at the same moment leave one game, and the end
// of the session (a logoff or a shutdown) ends it with its settings saved, as closing it does.
// One prefix and one X server for the whole file, the tests in this order.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { CLIENT, WineSession, waitFor } from '../lib/wine.mjs';
import { PLACES, SHEET } from '../lib/screens.mjs';

const run = promisify(execFile);
const KEY = 'HKCU\\Software\\VORKAL\\Zorvat';
const STARTS = 10;
const ROUNDS = 3;

const wine = new WineSession();

before(() => wine.start(), { timeout: 180000 });
after(() => wine.stop());

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The program's main windows on the screen: windows named Zorvat whose frame holds a client area
// of the handheld's screen (message boxes and sheets bear the name as well).
async function mainWindows() {
  const found = [];
  for (const id of await wine.windows()) {
    const g = await wine.geometry(id).catch(() => null);  // a window gone since the search
    if (g === null) continue;
    const border = (g.width - CLIENT.width) / 2;
    if (border >= 0 && border < 10 && g.height - CLIENT.height - border > 0) found.push(id);
  }
  return found;
}

const stillRunning = (starts) => starts.filter((s) => s.child.exitCode === null && s.child.signalCode === null);

test(`${STARTS} starts at the same moment leave one game, in each of ${ROUNDS} rounds`, async (t) => {
  const games = [];
  for (let round = 0; round < ROUNDS; ++round) {
    const starts = Array.from({ length: STARTS }, () => wine.launch());
    // Every start but the one that stays ends at once, or after the first's window is up: the
    // count is taken once a window shows and no start has ended for 3 seconds.
    let last = STARTS, since = Date.now();
    await waitFor('the starts to settle', async () => {
      const now = stillRunning(starts).length;
      if (now !== last) [last, since] = [now, Date.now()];
      return (await mainWindows()).length >= 1 && Date.now() - since > 3000 || undefined;
    }, 60000, 250);
    const running = stillRunning(starts).length;
    const windows = (await mainWindows()).length;
    games.push(running);
    t.diagnostic(`round ${round + 1}: ${running} games running, ${windows} main windows`);
    for (const s of starts) if (s.child.exitCode !== null) assert.equal(s.child.exitCode, 0);
    // The games of this round closed by their close buttons, before the next round.
    for (const id of await mainWindows()) {
      const g = await wine.geometry(id).catch(() => null);
      if (g !== null) await wine.click(g.x + g.width - 14, g.y + 11);
    }
    await Promise.race([Promise.all(starts.map((s) => s.exit)), sleep(15000)]);
    for (const s of stillRunning(starts)) s.child.kill();
    await Promise.all(starts.map((s) => s.exit));
    await run('wineserver', ['-w'], { env: wine.env, timeout: 60000 });
  }
  assert.deepEqual(games, Array(ROUNDS).fill(1), `games left by ${STARTS} starts at once in each round`);
});

// The session ends while the Options sheet is open again, after the sound was turned off in it.
test('the end of the session ends the game with the settings chosen in it saved', async () => {
  const program = wine.launch();
  await wine.mainWindow();
  const before = await wine.dwords(KEY);
  assert.equal(before.EnableSound, 1);
  const openSheet = async () => {
    await wine.tap(...PLACES.options);
    const [id] = await waitFor('the Options sheet', async () => {
      const ids = (await wine.windows()).filter((w) => w !== wine.main);
      return ids.length > 0 ? ids : undefined;
    });
    const g = await wine.geometry(id);
    return ([x, y]) => wine.click(g.x + x, g.y + y);
  };
  let at = await openSheet();
  await at(SHEET.soundCheck);
  await at(SHEET.ok);
  await waitFor('the sheet closed', async () => (await wine.windows()).length === 1 || undefined);
  assert.deepEqual(await wine.dwords(KEY), before, 'nothing is saved before the end');
  at = await openSheet();
  await wine.keep('session-end-sheet-open');
  // wineboot asks every program whether the session may end, then tells them that it ends.
  await run(wine.wine, ['wineboot', '--end-session'], { env: wine.env, timeout: 60000 });
  const code = await Promise.race([program.exit, sleep(20000).then(() => 'still running')]);
  if (code === 'still running') program.child.kill();
  assert.deepEqual(await wine.dwords(KEY), { ...before, EnableSound: 0 },
    'the settings chosen in the game are in the registry after the session ended');
  assert.equal(code, 0);
});
