// Debian's chromium driven by playwright-core, and the page's screen as the suite sees it:
// the canvas's pixels, and real pointer input at device pixels mapped to page coordinates.
import { chromium } from 'playwright-core';
import { accessSync, constants, mkdirSync } from 'node:fs';
import { delimiter, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { readMaze } from './maze.mjs';
import { makeImage, writePng } from './png.mjs';

export const SCREEN = { width: 240, height: 320 };

// Where the suite keeps its pictures for people to look at.
export const SHOTS = fileURLToPath(new URL('../../../build-web/screenshots/', import.meta.url));

// The browser: ZORVAT_CHROMIUM when set, otherwise chromium on PATH.
export function findChromium() {
  const candidates = process.env.ZORVAT_CHROMIUM
    ? [process.env.ZORVAT_CHROMIUM]
    : (process.env.PATH ?? '').split(delimiter).filter(Boolean).flatMap((dir) =>
        ['chromium', 'chromium-browser'].map((name) => join(dir, name)));
  for (const path of candidates) {
    try {
      accessSync(path, constants.X_OK);
      return path;
    } catch {
      // not this one
    }
  }
  throw new Error(process.env.ZORVAT_CHROMIUM
    ? `ZORVAT_CHROMIUM=${process.env.ZORVAT_CHROMIUM} is not an executable`
    : 'no chromium on PATH (apt-get install chromium, or set ZORVAT_CHROMIUM)');
}

const ARGS = ['--disable-gpu', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync'];
// A viewport that holds the screen three times over.
const VIEW = { viewport: { width: 760, height: 1000 }, deviceScaleFactor: 1 };

export function launch() {
  return chromium.launch({ executablePath: findChromium(), args: ARGS });
}

// A fresh context (its own storage, kept in memory as a private window's is).
export function newContext(browser, options = {}) {
  return browser.newContext({ ...VIEW, ...options });
}

// A browser of its own with a profile in the folder `dir`, as a player's is: a browser installs
// no app from a private window.
export function launchProfile(dir, options = {}) {
  return chromium.launchPersistentContext(dir, { executablePath: findChromium(), args: ARGS, ...VIEW, ...options });
}

// Opens the page and waits for the program's first frame.
export async function open(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => globalThis.zorvat?.canvas && globalThis.zorvat.frames > 0,
    null, { timeout: 15000 });
}

// The address of the worker that keeps the site, once one is active (a worker that never
// installs fails the test in ten seconds).
export async function activeWorker(page, timeout = 10000) {
  const until = Date.now() + timeout;
  for (;;) {
    const url = await page.evaluate(async () => (await navigator.serviceWorker.getRegistration())?.active?.scriptURL);
    if (url) return url;
    if (Date.now() > until) throw new Error(`no worker of the site became active within ${timeout} ms`);
    await new Promise((done) => setTimeout(done, 50));
  }
}

// The screen's pixels as RGBA, one per device pixel, as the program last showed them.
export async function readScreen(page) {
  const { width, height, base64 } = await page.evaluate(() => {
    const canvas = globalThis.zorvat.screen;
    const copy = document.createElement('canvas');
    copy.width = canvas.width;
    copy.height = canvas.height;
    const context = copy.getContext('2d');
    context.drawImage(canvas, 0, 0);
    const bytes = context.getImageData(0, 0, copy.width, copy.height).data;
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return { width: copy.width, height: copy.height, base64: btoa(text) };
  });
  return makeImage(width, height, new Uint8Array(Buffer.from(base64, 'base64')));
}

// Where the canvas's content lies on the page, how many page pixels a device pixel takes, and
// how many pixels of its own the canvas holds for each (its multiple).
export async function canvasPlacement(page) {
  return page.evaluate(() => {
    const canvas = globalThis.zorvat.canvas;
    const screen = globalThis.zorvat.screen;
    const box = canvas.getBoundingClientRect();
    const style = getComputedStyle(canvas);
    const side = (name) => parseFloat(style[`border${name}Width`]) + parseFloat(style[`padding${name}`]);
    const left = box.left + side('Left'), top = box.top + side('Top');
    const width = box.width - side('Left') - side('Right');
    const height = box.height - side('Top') - side('Bottom');
    return { left, top, width, height, canvasWidth: screen.width, canvasHeight: screen.height,
      scale: width / screen.width, scaleY: height / screen.height,
      multiple: canvas.width / screen.width, multipleY: canvas.height / screen.height };
  });
}

// The page point at the middle of device pixel (x, y).
export function pagePoint(placement, x, y) {
  return { x: placement.left + (x + 0.5) * placement.scale, y: placement.top + (y + 0.5) * placement.scale };
}

// The stylus, through the page's mouse: a tap is a press and a release at one place; a drag a
// press, moves through the points one by one, and a release at the last.
export class Stylus {
  constructor(page, placement) {
    this.page = page;
    this.placement = placement;
  }

  static async on(page) {
    return new Stylus(page, await canvasPlacement(page));
  }

  at(x, y) {
    return pagePoint(this.placement, x, y);
  }

  async tap(x, y) {
    const p = this.at(x, y);
    await this.page.mouse.move(p.x, p.y);
    await this.page.mouse.down();
    await this.page.mouse.up();
  }

  async drag(points) {
    const [first, ...rest] = points.map(([x, y]) => this.at(x, y));
    await this.page.mouse.move(first.x, first.y);
    await this.page.mouse.down();
    for (const p of rest) await this.page.mouse.move(p.x, p.y);
    await this.page.mouse.up();
  }

  // A finger on a touch screen (a context made with hasTouch): a tap, and a swipe through the
  // points (the browser's own touch input, as the page's touchscreen gives for a tap).
  async touch(x, y) {
    const p = this.at(x, y);
    await this.page.touchscreen.tap(p.x, p.y);
  }

  async swipe(points) {
    const cdp = await this.page.context().newCDPSession(this.page);
    const [first, ...rest] = points.map(([x, y]) => this.at(x, y));
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [first] });
    for (const p of rest) await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [p] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await cdp.detach();
  }
}

// Reads the screen until `test` holds for it; returns that screen, or throws with the last one
// kept as `name`.
export async function waitForScreen(page, name, test, timeout = 5000) {
  const until = Date.now() + timeout;
  for (;;) {
    const screen = await readScreen(page);
    if (test(screen)) return screen;
    if (Date.now() > until) {
      keep(name, screen);
      throw new Error(`the screen never became ${name} within ${timeout} ms (last screen in ${join(SHOTS, `${name}.png`)})`);
    }
    await new Promise((done) => setTimeout(done, 50));
  }
}

// Waits for the screen to show a maze that can be read, keeps its picture, and returns both.
export async function waitForMaze(page, name, timeout = 5000) {
  let maze;
  const screen = await waitForScreen(page, name, (sc) => {
    try {
      maze = readMaze(sc);
      return true;
    } catch {
      return false;
    }
  }, timeout);
  keep(name, screen);
  return { screen, maze };
}

// Keeps a picture of the screen, each device pixel 2 x 2, in SHOTS.
export function keep(name, screen) {
  mkdirSync(SHOTS, { recursive: true });
  writePng(join(SHOTS, `${name}.png`), screen, 2);
}

// Keeps what the page shows, canvas and all, in SHOTS.
export async function keepPage(page, name) {
  mkdirSync(SHOTS, { recursive: true });
  await page.screenshot({ path: join(SHOTS, `${name}.png`) });
}
