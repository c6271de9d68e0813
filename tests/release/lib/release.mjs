// The release files (scripts/release) and what they are made from: the version, the maker's
// name and the licence's copyright line, each read from its one place in the tree.
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

export const ROOT = fileURLToPath(new URL('../../../', import.meta.url));
export const DIST = process.env.ZORVAT_DIST ?? join(ROOT, 'dist');

const text = (path) => readFileSync(join(ROOT, path), 'utf8');
export const VERSION = /^project\(Zorvat VERSION ([0-9.]+)/m.exec(text('CMakeLists.txt'))[1];
export const MAKER = /^\s*IDS_MAKER_NAME\s+"([^"]*)"/m.exec(text('resources/zorvat.rc'))[1];
export const COPYRIGHT = /^Copyright .*$/m.exec(text('LICENSE'))[0];

export const FILES = {
  msi: join(DIST, `zorvat-${VERSION}-windows-x64.msi`),
  windowsZip: join(DIST, `zorvat-${VERSION}-windows-x64.zip`),
  webZip: join(DIST, `zorvat-${VERSION}-web.zip`),
  deb: join(DIST, `zorvat_${VERSION}_amd64.deb`),
};

// Unpacks a zip into a folder (made if missing) with Debian's unzip.
export function unzip(zip, folder) {
  mkdirSync(folder, { recursive: true });
  execFileSync('unzip', ['-q', '-o', zip, '-d', folder]);
}

// How long since `start` (a performance.now()), in seconds with one decimal.
export const seconds = (start) => ((performance.now() - start) / 1000).toFixed(1);
