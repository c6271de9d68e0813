// The headless device's pictures of the screens (docs/*.png, at twice the size) as the main
// window's client area shows them on Windows, regions of that area, and comparisons that keep
// both pictures and their difference when they differ.
import { fileURLToPath } from 'node:url';
import { join } from 'node:path';
import { readPng, shrink, makeImage } from '../../web/lib/png.mjs';
import { CLIENT, crop, keep } from './wine.mjs';

const DOCS = fileURLToPath(new URL('../../../docs/', import.meta.url));
const NAV_BAR = 26;  // the handheld's navigation bar, above the client area

// The client area of the device's picture `name`: the screen below its navigation bar.
export function reference(name) {
  return crop(shrink(readPng(join(DOCS, `${name}.png`)), 2), 0, NAV_BAR, CLIENT.width, CLIENT.height);
}

// Rectangles of the client area: left, top, right, bottom (right and bottom excluded).
export const REGIONS = {
  client: [0, 0, 240, 294],
  mazeWindow: [0, 0, 240, 268],
  // The maze window below its time display: the maze square and its margins.
  maze: [0, 28, 240, 268],
  buttonBar: [0, 268, 240, 294],
  // The maze window's time display, 96 x 24 at (69, 4).
  timeDisplay: [69, 4, 165, 28],
};

// Places to tap in the client area: the middle of a button of the bar, and the title.
export const PLACES = {
  options: [30, 281],
  about: [100, 281],
  returnButton: [30, 281],
  restart: [97, 281],
  title: [120, 120],
};

// Points of the Options sheet, from its top-left corner: the platform's pages on the handheld's
// screen, over the main window.
export const SHEET = {
  mazeSizeTab: [92, 37],
  timerTab: [153, 37],
  soundCheck: [62, 97],
  sliderThumb: [32, 93],
  countDown: [25, 125],
  ok: [121, 300],
};

// How many pixels of `region` differ between the two pictures.
export function differences(actual, expected, [l, t, r, b] = REGIONS.client) {
  let n = 0;
  for (let y = t; y < b; ++y) {
    for (let x = l; x < r; ++x) {
      const i = (y * actual.width + x) * 4, j = (y * expected.width + x) * 4;
      if (actual.data[i] !== expected.data[j] || actual.data[i + 1] !== expected.data[j + 1] ||
          actual.data[i + 2] !== expected.data[j + 2]) ++n;
    }
  }
  return n;
}

export function same(actual, expected, region) {
  return differences(actual, expected, region) === 0;
}

// Keeps both pictures and their difference (differing pixels red on the wanted picture, dimmed)
// under `name`; the message says how many pixels differ.
export function keepDifference(name, actual, expected, region = REGIONS.client) {
  const diff = makeImage(expected.width, expected.height);
  for (let i = 0; i < diff.data.length; i += 4) {
    const differs = actual.data[i] !== expected.data[i] || actual.data[i + 1] !== expected.data[i + 1] ||
      actual.data[i + 2] !== expected.data[i + 2];
    diff.data.set(differs ? [255, 0, 0, 255] : [expected.data[i] >> 2, expected.data[i + 1] >> 2, expected.data[i + 2] >> 2, 255], i);
  }
  keep(`${name}-actual`, actual);
  keep(`${name}-wanted`, expected);
  keep(`${name}-difference`, diff);
  return `${differences(actual, expected, region)} pixels of ${name} differ; see ${name}-actual.png, -wanted.png and -difference.png`;
}
