// The desktop's pictures of the screens (docs/*.png, made by the headless device at twice the
// size), the places on the screen the suite looks at, and pixel comparisons that keep both
// pictures and their difference when they differ.
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { makeImage, readPng, shrink, writePng } from './png.mjs';
import { SHOTS, keep, readScreen, waitForScreen } from './browser.mjs';
import { readMaze, winningTaps } from './maze.mjs';
import { mkdirSync } from 'node:fs';

const DOCS = fileURLToPath(new URL('../../../docs/', import.meta.url));

export function reference(name) {
  return shrink(readPng(join(DOCS, `${name}.png`)), 2);
}

// Rectangles on the 240 x 320 screen: left, top, right, bottom (right and bottom excluded).
export const REGIONS = {
  screen: [0, 0, 240, 320],
  navBar: [0, 0, 240, 26],
  buttonBar: [0, 294, 240, 320],
  mazeWindow: [0, 26, 240, 294],
  // The title's tap-to-start prompt, 182 x 18 at (29, 134) of the title window.
  prompt: [29, 160, 211, 178],
  // The maze window's time display, 96 x 24 at (69, 4) of the window.
  timeDisplay: [69, 30, 165, 54],
  // A message box of the program: 224 wide, centred below the navigation bar; the win message
  // is 96 high.
  winBox: [8, 125, 232, 221],
};

// Places to tap: the middle of a button bar button, the navigation bar's ok.
export const PLACES = {
  options: [30, 307],
  about: [100, 307],
  returnButton: [30, 307],
  navOk: [224, 13],
  winOk: [120, 203],
  title: [120, 120],
  // The Options sheet's Maze Size tab, along the bottom, and the right end of that page's
  // slider: each tap there moves the thumb a page towards it, until it stands at the largest
  // size.
  mazeSizeTab: [83, 307],
  sliderEnd: [186, 69],
};

const inside = ([l, t, r, b], x, y) => x >= l && x < r && y >= t && y < b;

// The pixels of `region` that differ between the two pictures, leaving out `masks`.
export function differences(actual, expected, region = REGIONS.screen, masks = []) {
  const out = [];
  const [l, t, r, b] = region;
  for (let y = t; y < b; ++y) {
    for (let x = l; x < r; ++x) {
      if (masks.some((m) => inside(m, x, y))) continue;
      const i = (y * actual.width + x) * 4;
      const j = (y * expected.width + x) * 4;
      if (actual.data[i] !== expected.data[j] || actual.data[i + 1] !== expected.data[j + 1] ||
          actual.data[i + 2] !== expected.data[j + 2])
        out.push([x, y]);
    }
  }
  return out;
}

export function same(actual, expected, region, masks) {
  return differences(actual, expected, region, masks).length === 0;
}

// Keeps the two pictures and their difference (the differing pixels red on a faded copy of the
// expected picture) as NAME-actual, NAME-expected and NAME-diff, and says where they are.
export function keepDifference(name, actual, expected, diff) {
  mkdirSync(SHOTS, { recursive: true });
  const marked = makeImage(expected.width, expected.height, Uint8Array.from(expected.data, (v, i) =>
    i % 4 === 3 ? 255 : 160 + (v >> 2)));
  for (const [x, y] of diff) marked.data.set([255, 0, 0, 255], (y * marked.width + x) * 4);
  keep(`${name}-actual`, actual);
  keep(`${name}-expected`, expected);
  writePng(join(SHOTS, `${name}-diff.png`), marked, 2);
  const [x, y] = diff[0];
  return `${diff.length} pixels differ from the desktop's picture, the first at (${x}, ${y}); ` +
    `see ${join(SHOTS, name)}-{actual,expected,diff}.png`;
}

// Fails unless the region is the same in both pictures.
export function assertSame(name, actual, expected, region, masks) {
  const diff = differences(actual, expected, region, masks);
  if (diff.length > 0) throw new Error(`${name}: ${keepDifference(name, actual, expected, diff)}`);
}

// From the title: the Options sheet's Maze Size page, the slider taken to its end (25) and the
// sheet closed with "ok", back on the title.
export async function chooseLargestMaze(page, stylus) {
  await stylus.tap(...PLACES.options);
  await stylus.tap(...PLACES.mazeSizeTab);
  const before = await readScreen(page);
  for (let i = 0; i < 6; ++i) await stylus.tap(...PLACES.sliderEnd);
  await waitForScreen(page, 'size-chosen', (sc) => !same(sc, before));
  await stylus.tap(...PLACES.navOk);
  const title = reference('title');
  await waitForScreen(page, 'size-chosen-title', (sc) => same(sc, title, REGIONS.screen, [REGIONS.prompt]));
}

// In a game: the way out read from the screen and tapped turn by turn, to the win message;
// returns the screen that shows it.
export async function tapToWin(page, stylus, name) {
  for (const [x, y] of winningTaps(readMaze(await readScreen(page)))) await stylus.tap(x, y);
  const won = reference('won');
  return waitForScreen(page, name, (sc) => same(sc, won, REGIONS.winBox));
}
