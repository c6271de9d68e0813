// The maze reader and solver against the desktop's own pictures: mazepic paints a maze from a
// seed with the game's code, the reader finds its size, walls, entrance and exit, and the taps
// it chooses, played back through mazepic, draw the trail along the whole way out.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { accessSync, constants, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { readPng } from '../lib/png.mjs';
import { findPath, isPerfect, readMaze, turns } from '../lib/maze.mjs';

const MAZEPIC = process.env.ZORVAT_MAZEPIC ??
  fileURLToPath(new URL('../../../build/tools/mazepic', import.meta.url));
const PICTURE = { left: 0, top: 0, width: 240, height: 268 };  // mazepic draws the maze window alone

function built() {
  try {
    accessSync(MAZEPIC, constants.X_OK);
    return true;
  } catch {
    return false;
  }
}

test('the solver reads and solves every size the game makes', { skip: !built() && `no ${MAZEPIC} (build the native tools, or set ZORVAT_MAZEPIC)` }, () => {
  const dir = mkdtempSync(join(tmpdir(), 'zorvat-solver-'));
  try {
    const key = (c) => `${c.x},${c.y}`;
    for (let size = 10; size <= 25; ++size) {
      for (const seed of [1, 20021222]) {
        const fresh = join(dir, `${size}-${seed}.png`), solved = join(dir, `${size}-${seed}-solved.png`);
        const mazepic = (out, ...strokes) =>
          execFileSync(MAZEPIC, ['--size', `${size}`, '--seed', `${seed}`, ...strokes, '--out', out]);
        mazepic(fresh);
        const maze = readMaze(readPng(fresh), PICTURE);
        const what = `size ${size}, seed ${seed}`;
        assert.equal(maze.size, size, what);
        assert.ok(isPerfect(maze), `${what}: the walls read are not a perfect maze`);
        assert.deepEqual(maze.trail, [], what);

        const path = findPath(maze);
        mazepic(solved, ...turns(path).flatMap((c) => {
          const r = maze.rect(c.x, c.y);
          return ['--tap', `${r.cx},${r.cy}`];
        }));
        // Every cell after the entrance carries the trail, up to the exit and no further.
        const after = readMaze(readPng(solved), PICTURE);
        assert.deepEqual(after.trail.map(key).sort(), path.slice(1).map(key).sort(), what);
      }
    }
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});
