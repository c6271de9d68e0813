// The Windows installer as a player uses it, on Wine, silently: it puts the program, its README
// and its licence under Program Files\Zorvat, a shortcut in the Start menu and one entry in the
// installed programs (name, version, publisher, the program's icon 101); the program started
// from where the shortcut points shows the title, pixel for pixel the headless device's, and
// keeps its settings in the user's registry. Uninstalling leaves no file, shortcut or entry,
// and the settings stay. An older version is replaced by this one, with one entry left, and
// cannot replace it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { readShortcut } from './lib/lnk.mjs';
import { readExecutable } from './lib/pe.mjs';
import { FILES, MAKER, ROOT, VERSION, seconds, unzip } from './lib/release.mjs';
import { DEFAULTS, SETTINGS_KEY, closeProgram, expectTitle, hostPath, installedProducts, msiexec,
  releaseSession, startMenuShortcuts, uninstallEntries, windowsPath, zorvatFiles } from './lib/windows.mjs';

// A version below the release's: its first field that is not 0 one less, the fields after it 9
// (1.0 gives 0.9, 2.3 gives 1.9, 0.4.1 gives 0.3.9).
const OLDER = (() => {
  const parts = VERSION.split('.').map(Number);
  const i = parts.findIndex((p) => p > 0);
  return parts.map((p, j) => (j < i ? p : j === i ? p - 1 : 9)).join('.');
})();

test('the installer installs, starts to the title, is replaced by nothing older, and uninstalls', { timeout: 600000 }, async (t) => {
  const wine = releaseSession();
  const work = mkdtempSync(join(tmpdir(), 'zorvat-installer-'));
  t.after(async () => {
    await wine.stop();
    rmSync(work, { recursive: true, force: true });
  });
  await wine.start();
  assert.deepEqual(zorvatFiles(wine), [], 'a fresh prefix holds nothing of Zorvat');
  const msi = windowsPath(FILES.msi);
  // The zip's files, which the installer holds as well.
  const files = join(work, 'files');
  unzip(FILES.windowsZip, files);

  // Installs the release and checks what it made; resolves to the shortcut's target.
  const expectInstalled = async () => {
    const entries = await uninstallEntries(wine);
    assert.equal(entries.length, 1, `one entry in the installed programs: ${JSON.stringify(entries)}`);
    const [entry] = entries;
    assert.equal(entry.DisplayVersion, VERSION);
    assert.equal(entry.Publisher, MAKER);
    assert.match(entry.UninstallString, /^MsiExec\.exe \/X\{[0-9A-F-]{36}\}$/i);
    const [product] = await installedProducts(wine);
    assert.ok(product?.ProductIcon, 'the installer keeps the product\'s icon');
    assert.deepEqual(readExecutable(hostPath(wine, product.ProductIcon)).iconGroups[0], 101,
      'the entry\'s icon is the program\'s first, 101');

    const folder = hostPath(wine, 'C:\\Program Files\\Zorvat');
    assert.deepEqual(readdirSync(folder).sort(), ['LICENSE.txt', 'README.txt', 'zorvat.exe']);
    for (const name of readdirSync(files))
      assert.ok(readFileSync(join(folder, name)).equals(readFileSync(join(files, name))), `Program Files\\Zorvat\\${name} is the zip's`);
    const shortcuts = startMenuShortcuts(wine);
    assert.equal(shortcuts.length, 1, `one shortcut in the Start menu: ${shortcuts.join(', ')}`);
    assert.match(shortcuts[0], /[\\/]Programs[\\/]Zorvat\.lnk$/);
    const link = readShortcut(shortcuts[0]);
    assert.equal(link.target.toLowerCase(), 'c:\\program files\\zorvat\\zorvat.exe');
    assert.equal(link.workingDir.replace(/\\$/, '').toLowerCase(), 'c:\\program files\\zorvat');
    return link;
  };

  await t.test('installed silently, the program from the shortcut shows the title and keeps the settings', async () => {
    const start = performance.now();
    assert.equal(await msiexec(wine, '/i', msi), 0, 'msiexec /i ends with code 0');
    const installed = seconds(start);
    const link = await expectInstalled();
    const launched = performance.now();
    const program = wine.launchOther(link.target, { cwd: hostPath(wine, link.workingDir) });
    await expectTitle(wine, 'release-installed-title');
    t.diagnostic(`installer: msiexec /i ${installed} s, then the program started to the title ${seconds(launched)} s`);
    assert.equal(await closeProgram(wine, program), 0, 'the program ends with code 0');
    assert.deepEqual(await wine.dwords(SETTINGS_KEY), DEFAULTS);
  });

  // Uninstalls and checks that nothing is left but the player's settings.
  const expectUninstalled = async () => {
    assert.equal(await msiexec(wine, '/x', msi), 0, 'msiexec /x ends with code 0');
    assert.deepEqual(zorvatFiles(wine), [], 'no file, folder or shortcut of Zorvat is left');
    assert.deepEqual(await uninstallEntries(wine), [], 'no entry is left in the installed programs');
    assert.deepEqual(await installedProducts(wine), [], 'the installer keeps no record of it');
    assert.deepEqual(await wine.dwords(SETTINGS_KEY), DEFAULTS, 'the player\'s settings stay');
  };

  await t.test('uninstalled silently, nothing is left but the settings', expectUninstalled);

  await t.test('an older version is replaced, leaving one entry, and does not replace a newer one', async () => {
    const older = join(work, `zorvat-${OLDER}.msi`);
    execFileSync(join(ROOT, 'scripts/make-msi'), [files, OLDER, older]);
    assert.equal(await msiexec(wine, '/i', windowsPath(older)), 0, `version ${OLDER} installs`);
    assert.deepEqual((await uninstallEntries(wine)).map((e) => e.DisplayVersion), [OLDER]);

    assert.equal(await msiexec(wine, '/i', msi), 0, `version ${VERSION} installs over ${OLDER}`);
    await expectInstalled();
    assert.notEqual(await msiexec(wine, '/i', windowsPath(older)), 0, `version ${OLDER} refuses to replace ${VERSION}`);
    await expectInstalled();
    await expectUninstalled();
  });
});
