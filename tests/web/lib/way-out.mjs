// The way out of the maze on a picture of the screen, for a player outside the browser
// (scripts/title-check --play): prints the points of the screen to tap to win, one "x y" a
// line, or fails when the picture shows no maze that can be read.
//
//   node tests/web/lib/way-out.mjs SCREEN.png    (the 240 x 320 screen, one pixel a pixel)
import { readPng } from './png.mjs';
import { readMaze, winningTaps } from './maze.mjs';

const [path] = process.argv.slice(2);
if (!path) {
  console.error('usage: node way-out.mjs SCREEN.png');
  process.exit(2);
}
try {
  for (const [x, y] of winningTaps(readMaze(readPng(path)))) console.log(`${x} ${y}`);
} catch (error) {
  console.error(`way-out: ${error.message}`);
  process.exit(1);
}
