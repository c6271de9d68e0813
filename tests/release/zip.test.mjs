// The Windows zip as a player uses it: unpacked into a folder whose name has a space and letters
// beyond ASCII, the program started from there on Wine shows the title, pixel for pixel the
// headless device's. What it holds: the stripped program with its version resource and icon,
// README.txt and LICENSE.txt, and nothing else.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { readExecutable } from './lib/pe.mjs';
import { COPYRIGHT, FILES, MAKER, ROOT, VERSION, seconds, unzip } from './lib/release.mjs';
import { DEFAULTS, SETTINGS_KEY, closeProgram, expectTitle, releaseSession } from './lib/windows.mjs';

// The version as the version resource's fixed part has it: four numbers.
const fourPart = (v) => [...v.split('.'), '0', '0', '0'].slice(0, 4).join('.');

test('the zip holds the stripped program with its version and icon, its README and licence', (t) => {
  const folder = mkdtempSync(join(tmpdir(), 'zorvat-zip-'));
  t.after(() => rmSync(folder, { recursive: true, force: true }));
  unzip(FILES.windowsZip, folder);
  assert.deepEqual(readdirSync(folder).sort(), ['LICENSE.txt', 'README.txt', 'zorvat.exe']);
  for (const [name, from] of [['README.txt', 'packaging/windows/README.txt'], ['LICENSE.txt', 'LICENSE']]) {
    const text = readFileSync(join(folder, name), 'utf8');
    assert.doesNotMatch(text, /[^\r]\n/, `${name} has Windows line ends`);
    assert.equal(text.replaceAll('\r\n', '\n'), readFileSync(join(ROOT, from), 'utf8'), name);
  }
  const exe = readExecutable(join(folder, 'zorvat.exe'));
  assert.ok(exe.stripped, 'zorvat.exe has no symbols');
  assert.equal(exe.iconGroups[0], 101, 'the program\'s icon, its first, is 101');
  assert.deepEqual(exe.version && {
    fileVersion: exe.version.fileVersion, productVersion: exe.version.productVersion,
    FileVersion: exe.version.strings.FileVersion, ProductVersion: exe.version.strings.ProductVersion,
    ProductName: exe.version.strings.ProductName, CompanyName: exe.version.strings.CompanyName,
    LegalCopyright: exe.version.strings.LegalCopyright,
  }, {
    fileVersion: fourPart(VERSION), productVersion: fourPart(VERSION), FileVersion: VERSION, ProductVersion: VERSION,
    ProductName: 'Zorvat', CompanyName: MAKER, LegalCopyright: COPYRIGHT,
  });
});

test('unpacked into a folder named with a space and accents, the program starts to the title', { timeout: 300000 }, async (t) => {
  const wine = releaseSession();
  t.after(() => wine.stop());
  await wine.start();
  const folder = join(wine.dir, 'Jeux et thèmes — Zorvát');
  mkdirSync(folder);
  const start = performance.now();
  unzip(FILES.windowsZip, folder);
  const program = wine.launchOther(join(folder, 'zorvat.exe'), { cwd: folder });
  await expectTitle(wine, 'release-zip-title');
  t.diagnostic(`zip: unpacked, started and at the title in ${seconds(start)} s`);
  assert.equal(await closeProgram(wine, program), 0, 'the program ends with code 0');
  assert.deepEqual(await wine.dwords(SETTINGS_KEY), DEFAULTS, 'the settings are the player\'s registry\'s');
});
