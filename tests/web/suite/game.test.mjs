// A whole game through the page, by real pointer input: a finger's tap starts it, taps and
// drags draw the trail in blue, and a player who reads the maze from the canvas's pixels finds
// the way out and taps and drags along it to the win message.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { keep, keepPage, open, readScreen, Stylus, waitForMaze, waitForScreen } from '../lib/browser.mjs';
import { findPath, isPerfect, neighbours, readMaze, turns } from '../lib/maze.mjs';
import { assertSame, PLACES, reference, REGIONS, same } from '../lib/screens.mjs';
import { session } from '../lib/session.mjs';

const s = session();
const key = (c) => `${c.x},${c.y}`;
const sorted = (cells) => cells.map(key).sort();

// The cells that show the trail: trail cells with an open side to a cell that is on the trail,
// the entrance or the exit, as the maze is drawn. The entrance is left out: its green square
// covers most of the trail's line in it, all of it but a corner of two pixels.
function showingTrail(maze, trail) {
  const on = new Set(trail.map(key));
  const marked = (c) => on.has(key(c)) || key(c) === key(maze.start) || key(c) === key(maze.exit);
  return trail.filter((c) => key(c) !== key(maze.start) && neighbours(maze, c).some(marked));
}

const shownTrail = (maze, screen) => readMaze(screen).trail.filter((c) => key(c) !== key(maze.start));

function centre(maze, cell) {
  const r = maze.rect(cell.x, cell.y);
  return [r.cx, r.cy];
}

test('a game from the first tap to the win message', async (t) => {
  const context = await s.context({ hasTouch: true });
  const page = await context.newPage();
  await open(page, s.site.url);
  const stylus = await Stylus.on(page);
  const won = reference('won'), playing = reference('game');

  let maze, path;
  await t.test('a tap on the title starts a game of the installed size', async () => {
    await stylus.touch(...PLACES.title);
    const started = await waitForMaze(page, 'game-started');
    const screen = started.screen;
    maze = started.maze;
    assert.equal(maze.size, 10, 'the installed maze size');
    assert.ok(isPerfect(maze), 'the walls on the screen make a perfect maze');
    assert.deepEqual(maze.trail, []);
    assertSame('game-bar', screen, playing, REGIONS.buttonBar);
    path = findPath(maze);
  });

  await t.test('the clock runs', async () => {
    const before = await readScreen(page);
    await waitForScreen(page, 'game-clock-ticked', (sc) => !same(sc, before, REGIONS.timeDisplay), 3000);
  });

  // The trail drawn so far, checked against the screen after each stroke.
  let trail = [];
  const expectTrail = async (name, cells) => {
    trail = cells;
    const expected = sorted(showingTrail(maze, cells));
    let shown;
    const screen = await waitForScreen(page, name, (sc) => {
      shown = sorted(shownTrail(maze, sc));
      return JSON.stringify(shown) === JSON.stringify(expected);
    }, 2000).catch((e) => {
      throw new Error(`${e.message}: cells showing the trail ${shown.join(' ')}, expected ${expected.join(' ')}`);
    });
    keep(name, screen);
    return screen;
  };

  await t.test('taps and drags change the trail on the screen', async () => {
    // A tap runs the trail straight along the first stretch of the way out, two cells of it
    // where it is that long. (Any way out of a maze 10 cells high is 10 cells long at least.)
    const stretch = Math.min(path.indexOf(turns(path)[0]), 2);
    await stylus.tap(...centre(maze, path[stretch]));
    await expectTrail('trail-tapped', path.slice(1, stretch + 1));
    // A drag from the head extends it two cells, one cell at a time, and a finger's swipe one
    // more.
    const further = stretch + 2;
    await stylus.drag(path.slice(stretch, further + 1).map((c) => centre(maze, c)));
    await expectTrail('trail-dragged', path.slice(1, further + 1));
    await stylus.swipe([centre(maze, path[further]), centre(maze, path[further + 1])]);
    await expectTrail('trail-swiped', path.slice(1, further + 2));
    // A swipe back onto the trail takes the head back one cell.
    await stylus.swipe([centre(maze, path[further + 1]), centre(maze, path[further])]);
    await expectTrail('trail-swiped-back', path.slice(1, further + 1));
    // A drag back onto the trail takes the head back one cell.
    await stylus.drag([centre(maze, path[further]), centre(maze, path[further - 1])]);
    await expectTrail('trail-dragged-back', path.slice(1, further));
    // A tap on a trail cell cuts the trail back to it.
    await stylus.tap(...centre(maze, path[1]));
    await expectTrail('trail-cut-back', path.slice(1, 2));
    // A tap on the entrance starts the trail again from there.
    await stylus.tap(...centre(maze, maze.start));
    await expectTrail('trail-restarted', [maze.start]);
  });

  await t.test('the way out, read from the screen, dragged and tapped to the win', async () => {
    // Half the way dragged cell by cell, the rest tapped stretch by stretch.
    const half = Math.floor(path.length / 2);
    await stylus.drag(path.slice(0, half + 1).map((c) => centre(maze, c)));
    await expectTrail('way-half', path.slice(0, half + 1));
    const rest = path.slice(half);
    const taps = turns(rest);
    for (const cell of taps.slice(0, -1)) await stylus.tap(...centre(maze, cell));
    await expectTrail('way-nearly', path.slice(0, path.indexOf(taps.at(-2) ?? rest[0]) + 1));
    await stylus.tap(...centre(maze, taps.at(-1)));
    const screen = await waitForScreen(page, 'won', (sc) => same(sc, won, REGIONS.winBox), 3000);
    await keepPage(page, 'won-page');
    assertSame('won-box', screen, won, REGIONS.winBox);
  });

  await t.test('the win message closed, the game is over: Return alone', async () => {
    await stylus.tap(...PLACES.winOk);
    const screen = await waitForScreen(page, 'won-closed', (sc) => same(sc, won, REGIONS.buttonBar) && !same(sc, won, REGIONS.winBox), 3000);
    keep('won-closed', screen);
    assert.deepEqual(sorted(shownTrail(maze, screen)), sorted(showingTrail(maze, path)), 'the trail reaches the exit');
    // The game is over: a tap on the maze changes nothing.
    await stylus.tap(...centre(maze, path[1]));
    await page.waitForTimeout(300);
    assertSame('won-still', await readScreen(page), screen, REGIONS.mazeWindow);
  });
  await context.close();
});
