// One browser and one server of the built site for a test file, and the hive and clock a
// test starts with.
import { after, afterEach, before } from 'node:test';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launch, launchProfile, newContext } from './browser.mjs';
import { serve, SITE } from './server.mjs';

export const HIVE_KEY = 'zorvat/registry.reg';

// The hive the desktop's pictures were made with: the installed values but a maze of 15.
export const DOCSHOTS_HIVE = 'REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\VORKAL\\Zorvat]\n' +
  '"EnableSound"=dword:00000001\n"Size"=dword:0000000f\n' +
  '"TimerMode"=dword:00000000\n"TimerLimit"=dword:00000000\n';

// The wall clock of the desktop's pictures: its navigation bar shows 15:14.
export const DOCSHOTS_TIME = new Date('2002-12-22T15:14:05Z');

// Starts the server and the browser before the file's tests and ends both after them.
export function session() {
  const s = {};
  before(async () => {
    s.site = await serve(SITE);
    s.browser = await launch();
  });
  const profiles = [];
  after(async () => {
    await s.browser?.close();
    await s.site?.close();
    for (const dir of profiles.splice(0)) rmSync(dir, { recursive: true, force: true });
  });
  // What went wrong on the pages of a test: uncaught errors and the console's errors.
  s.errors = [];
  afterEach(() => {
    const errors = s.errors.splice(0);
    if (errors.length > 0) throw new Error(`the page reported errors:\n${errors.join('\n')}`);
  });
  // A fresh context (empty storage). With `hive`, the page finds that hive text in its storage
  // when it has none yet; with `clock`, the page's wall clock stands still at that time, in UTC
  // (its monotonic clock and its timers run on).
  const watch = (page) => {
    page.on('pageerror', (error) => s.errors.push(`${page.url()}: ${error.stack ?? error}`));
    page.on('console', (message) => {
      if (message.type() === 'error') s.errors.push(`${page.url()}: console: ${message.text()}`);
    });
  };
  s.context = async ({ hive, clock, ...options } = {}) => {
    const context = await newContext(s.browser, { timezoneId: 'UTC', ...options });
    context.on('page', watch);
    if (hive !== undefined) {
      await context.addInitScript(([key, text]) => {
        if (location.protocol === 'http:' && localStorage.getItem(key) === null) localStorage.setItem(key, text);
      }, [HIVE_KEY, hive]);
    }
    if (clock !== undefined) await context.clock.setFixedTime(clock);
    return context;
  };
  // A browser of its own with a fresh profile on disk (see launchProfile), and its first page.
  s.profile = async () => {
    const dir = mkdtempSync(join(tmpdir(), 'zorvat-profile-'));
    profiles.push(dir);
    const context = await launchProfile(dir, { timezoneId: 'UTC' });
    context.pages().forEach(watch);
    context.on('page', watch);
    return { context, page: context.pages()[0] ?? await context.newPage() };
  };
  return s;
}

// The value of a REG_DWORD in the hive text, or undefined.
export function hiveDword(text, name) {
  const m = new RegExp(`^"${name}"=dword:([0-9a-fA-F]{8})$`, 'm').exec(text ?? '');
  return m ? parseInt(m[1], 16) : undefined;
}
