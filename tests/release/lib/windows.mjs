// The Windows release files on Wine: a session whose shortcuts stay inside its prefix, the
// title as the Wine suite checks it, and what the prefix holds of Zorvat: its files, its
// shortcuts and its entries in the installed programs.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { readdirSync } from 'node:fs';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { WineSession, waitFor } from '../../wine/lib/wine.mjs';
import { REGIONS, keepDifference, reference, same } from '../../wine/lib/screens.mjs';

const run = promisify(execFile);

export const SETTINGS_KEY = 'HKCU\\Software\\VORKAL\\Zorvat';
export const DEFAULTS = { EnableSound: 1, Size: 10, TimerMode: 0, TimerLimit: 0 };
const UNINSTALL = 'HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall';
const PRODUCTS = 'HKLM\\Software\\Classes\\Installer\\Products';

// A Wine session without the menu builder, which would write the shortcuts' desktop entries
// into this machine's home.
export function releaseSession() {
  return new WineSession({ env: { WINEDLLOVERRIDES: 'mscoree,mshtml=;winemenubuilder.exe=d' } });
}

// The Windows form of a path of this machine (Wine's Z: drive), and the path on this machine
// of one of the prefix's C: drive.
export const windowsPath = (path) => `Z:${path.replaceAll('/', '\\')}`;
export const hostPath = (wine, path) => {
  assert.match(path, /^C:\\/i, `${path} is on the C: drive`);
  return join(wine.env.WINEPREFIX, 'drive_c', ...path.slice(3).split('\\'));
};

// Waits until the main window's client area is the title, pixel for pixel the headless
// device's; keeps the picture as `name` either way.
export async function expectTitle(wine, name, timeout = 20000) {
  await wine.mainWindow(timeout);
  const title = reference('title');
  let shown;
  try {
    await waitFor(name, async () => {
      shown = await wine.captureClient();
      return same(shown, title, REGIONS.client) || undefined;
    }, 8000, 200);
  } catch {
    assert.fail(keepDifference(name, shown, title, REGIONS.client));
  }
  await wine.keep(name);
}

// Closes the program with its close box, as a player does; resolves to its exit code.
export async function closeProgram(wine, program) {
  const { frame } = await wine.clientOrigin();
  await wine.click(frame.x + frame.width - 14, frame.y + 11);
  return program.exit;
}

// msiexec with its arguments, silently; resolves to its exit code.
export async function msiexec(wine, ...args) {
  try {
    await run(wine.wine, ['msiexec', ...args, '/qn'], { env: wine.env, timeout: 120000 });
    return 0;
  } catch (error) {
    if (typeof error.code !== 'number') throw error;
    return error.code;
  }
}

// The keys under `key` with their values, from `reg query /s`: { 'HKEY_...\\sub': { name: value } }.
async function tree(wine, key) {
  const out = await wine.reg(['query', key, '/s']).then((r) => r.stdout, () => '');
  const keys = {};
  let current = null;
  for (const line of out.split(/\r?\n/)) {
    if (/^HKEY_/.test(line)) keys[current = line.trim()] = {};
    else if (current !== null) {
      const m = /^\s+(\S+)\s+REG_\w+\s*(.*)$/.exec(line);
      if (m) keys[current][m[1]] = m[2];
    }
  }
  return keys;
}

// The installed programs' entries named Zorvat, and the installer's records of its products.
export async function uninstallEntries(wine) {
  return Object.values(await tree(wine, UNINSTALL)).filter((v) => v.DisplayName === 'Zorvat');
}
export async function installedProducts(wine) {
  return Object.values(await tree(wine, PRODUCTS)).filter((v) => v.ProductName === 'Zorvat');
}

// The files and folders of the prefix's C: drive whose names have "zorvat" in them.
export function zorvatFiles(wine) {
  const found = [];
  const walk = (dir) => {
    for (const entry of readdirSync(dir, { withFileTypes: true })) {
      const path = join(dir, entry.name);
      if (/zorvat/i.test(entry.name)) found.push(path);
      if (entry.isDirectory() && !entry.isSymbolicLink()) walk(path);
    }
  };
  walk(join(wine.env.WINEPREFIX, 'drive_c'));
  return found;
}

// The shortcuts of the Start menu, the user's and the machine's.
export function startMenuShortcuts(wine) {
  return zorvatFiles(wine).filter((p) => /[\\/]Start Menu[\\/]/.test(p) && p.endsWith('.lnk'));
}
