// zorvat.exe on Wine under an X server of the suite's own (Xvfb), with a fresh Wine prefix made
// once for the whole run, and the means to look at its window and use it: screenshots of the
// X screen (ImageMagick's import), clicks, drags and keys (xdotool), the registry (wine reg).
import { execFile, spawn, spawnSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { decodePng, makeImage, writePng } from '../../web/lib/png.mjs';

const run = promisify(execFile);

export const PROGRAM = process.env.ZORVAT_EXE ??
  fileURLToPath(new URL('../../../build-windows/zorvat.exe', import.meta.url));
// Where the suite keeps its pictures for people to look at.
export const SHOTS = fileURLToPath(new URL('../../../build-windows/screenshots/', import.meta.url));
// The handheld's screen below its navigation bar: the main window's client area.
export const CLIENT = { width: 240, height: 294 };

const WINE_FONTS = '/usr/share/wine/fonts';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Polls `probe` (which returns a value, or undefined for not yet) until it gives a value or
// `timeout` milliseconds have passed; then throws `what`.
export async function waitFor(what, probe, timeout = 10000, interval = 100) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const value = await probe();
    if (value !== undefined && value !== false) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(interval);
  }
}

// The Wine program: wine64 where Debian keeps it, else wine on PATH.
function wineProgram() {
  for (const p of ['/usr/lib/wine/wine64', '/usr/bin/wine64']) if (existsSync(p)) return p;
  return 'wine';
}

export class WineSession {
  // `env` adds to or replaces the variables the programs run with (WINEDLLOVERRIDES, ...).
  constructor({ env = {} } = {}) {
    this.extraEnv = env;
  }

  // Starts Xvfb on a free display and makes a fresh prefix in a temporary folder.
  async start() {
    this.dir = mkdtempSync(join(tmpdir(), 'zorvat-wine-'));
    const displayFd = 3;
    this.server = spawn('Xvfb', ['-displayfd', `${displayFd}`, '-screen', '0', '640x480x24', '-nolisten', 'tcp'],
      { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
    const number = await new Promise((resolve, reject) => {
      let text = '';
      this.server.stdio[displayFd].on('data', (d) => {
        text += d;
        if (text.includes('\n')) resolve(text.trim());
      });
      this.server.on('exit', () => reject(new Error('Xvfb ended before it was ready')));
    });
    this.env = {
      ...process.env,
      DISPLAY: `:${number}`,
      WINEPREFIX: join(this.dir, 'prefix'),
      WINEDLLOVERRIDES: 'mscoree,mshtml=',
      WINEDEBUG: '-all',
      WINEARCH: 'win64',
      ...this.extraEnv,
    };
    this.wine = wineProgram();
    await run(this.wine, ['wineboot', '--init'], { env: this.env, timeout: 120000 });
    // Wine's own faces (fonts-wine: Tahoma, the caption buttons' Marlett, ...) in the prefix's
    // font folder, where Wine looks for the system's fonts.
    const fonts = join(this.env.WINEPREFIX, 'drive_c', 'windows', 'Fonts');
    if (existsSync(WINE_FONTS))
      for (const f of readdirSync(WINE_FONTS).filter((n) => n.endsWith('.ttf'))) copyFileSync(join(WINE_FONTS, f), join(fonts, f));
    // Windows draw their own frames (there is no window manager): each top-level window is an X
    // window with its caption and borders, as on Windows.
    await this.reg(['add', 'HKCU\\Software\\Wine\\X11 Driver', '/v', 'Managed', '/d', 'N', '/f']);
    await this.reg(['add', 'HKCU\\Software\\Wine\\X11 Driver', '/v', 'Decorated', '/d', 'N', '/f']);
    await run('wineserver', ['-w'], { env: this.env, timeout: 60000 });
  }

  async stop() {
    if (this.env) spawnSync('wineserver', ['-k'], { env: this.env });
    this.server?.kill();
    if (this.dir) rmSync(this.dir, { recursive: true, force: true });
  }

  reg(args) {
    return run(this.wine, ['reg', ...args], { env: this.env, timeout: 60000 });
  }

  // The REG_DWORD values of a key, by name; empty when there is no such key.
  async dwords(key) {
    const out = await this.reg(['query', key]).then((r) => r.stdout, () => '');
    const values = {};
    for (const m of out.matchAll(/^\s+(\S+)\s+REG_DWORD\s+0x([0-9a-fA-F]+)\s*$/gm)) values[m[1]] = parseInt(m[2], 16);
    return values;
  }

  // Starts zorvat.exe: the process and a promise of its exit code.
  launch() {
    return this.launchOther(PROGRAM);
  }

  // Starts another program (notepad, a path of the prefix's or of this machine's), in the
  // folder `cwd` when given.
  launchOther(program, { cwd } = {}) {
    const child = spawn(this.wine, [program], { env: this.env, stdio: 'ignore', cwd });
    const exit = new Promise((resolve) => child.on('exit', (code) => resolve(code)));
    return { child, exit };
  }

  xdotool(...args) {
    return run('xdotool', args, { env: this.env }).then((r) => r.stdout.trim());
  }

  // The X windows named `name`, top-level windows of Wine, in the server's stacking order.
  async windows(name = 'Zorvat') {
    const out = await this.xdotool('search', '--onlyvisible', '--name', `^${name}$`).catch(() => '');
    return out.split('\n').filter(Boolean).map(Number);
  }

  async geometry(id) {
    const out = await this.xdotool('getwindowgeometry', '--shell', `${id}`);
    const v = Object.fromEntries(out.split('\n').map((l) => l.split('=')));
    return { x: +v.X, y: +v.Y, width: +v.WIDTH, height: +v.HEIGHT };
  }

  // Waits for the program's main window: the one window named Zorvat whose frame holds a client
  // area of the handheld's screen.
  async mainWindow(timeout = 20000) {
    this.main = await waitFor('the main window', async () => {
      for (const id of await this.windows()) {
        const g = await this.geometry(id);
        const border = (g.width - CLIENT.width) / 2;
        if (border >= 0 && border < 10 && g.height - CLIENT.height - border > 0) return id;
      }
      return undefined;
    }, timeout);
    return this.main;
  }

  // The main window's client area on the X screen: its frame's borders are equal on the left,
  // right and bottom; the caption adds to the top.
  async clientOrigin() {
    const g = await this.geometry(this.main);
    const border = (g.width - CLIENT.width) / 2;
    return { x: g.x + border, y: g.y + g.height - border - CLIENT.height, frame: g };
  }

  // The whole X screen as it shows now.
  async captureScreen() {
    const out = await run('import', ['-window', 'root', 'PNG24:-'],
      { env: this.env, encoding: 'buffer', maxBuffer: 1 << 26 });
    return decodePng(out.stdout);
  }

  // A rectangle of the X screen.
  async capture(x, y, width, height) {
    return crop(await this.captureScreen(), x, y, width, height);
  }

  // The main window's client area: the handheld's screen below its navigation bar.
  async captureClient() {
    const o = await this.clientOrigin();
    return this.capture(o.x, o.y, CLIENT.width, CLIENT.height);
  }

  // Keeps a picture of the whole X screen in SHOTS, and returns it.
  async keep(name) {
    const screen = await this.captureScreen();
    keep(name, screen);
    return screen;
  }

  // Keeps a picture of the program's windows alone, frames and all (the smallest rectangle
  // that holds them), in SHOTS/windows/: the pictures of the README.
  // The picture is taken once it has stood still for a moment, so that what the last click or
  // key asked for has been drawn.
  async keepWindows(name) {
    const boxes = await Promise.all((await this.windows()).map((id) => this.geometry(id)));
    const l = Math.min(...boxes.map((b) => b.x)), t = Math.min(...boxes.map((b) => b.y));
    const r = Math.max(...boxes.map((b) => b.x + b.width)), b = Math.max(...boxes.map((g) => g.y + g.height));
    let picture = await this.capture(l, t, r - l, b - t);
    await waitFor(`${name}: a picture that stands still`, async () => {
      await sleep(300);
      const next = await this.capture(l, t, r - l, b - t);
      const still = Buffer.compare(next.data, picture.data) === 0;
      picture = next;
      return still || undefined;
    }, 5000, 0);
    keep(`windows/${name}`, picture);
  }

  // A click at a point of the X screen.
  async click(x, y) {
    await this.xdotool('mousemove', `${x}`, `${y}`, 'click', '1');
  }

  // A click at a point of the main window's client area.
  async tap(x, y) {
    const o = await this.clientOrigin();
    await this.click(o.x + x, o.y + y);
  }

  // Presses at the first point of the client area, moves through the others and releases at
  // the last.
  async drag(points) {
    const o = await this.clientOrigin();
    const [first, ...rest] = points;
    await this.xdotool('mousemove', `${o.x + first[0]}`, `${o.y + first[1]}`, 'mousedown', '1');
    for (const [x, y] of rest) await this.xdotool('mousemove', `${o.x + x}`, `${o.y + y}`);
    await this.xdotool('mouseup', '1');
  }

  // Keys typed into the window that has the focus, in xdotool's words.
  async key(...keys) {
    await this.xdotool('key', ...keys);
  }
}

// The part of a picture at (x, y), width x height.
export function crop(image, x, y, width, height) {
  const out = makeImage(width, height);
  for (let row = 0; row < height; ++row) {
    const from = ((y + row) * image.width + x) * 4;
    out.data.set(image.data.subarray(from, from + width * 4), row * width * 4);
  }
  return out;
}

export function keep(name, image) {
  mkdirSync(join(SHOTS, 'windows'), { recursive: true });
  writePng(join(SHOTS, `${name}.png`), image);
}
