// The maze read back from a picture of the screen, as a player sees it: walls are black lines,
// cells white, the entrance a green square in the bottom row, the exit a green cross in the top
// row, the trail blue. The cell geometry is the renderer's, in single precision: the square is
// (6, H - W + 6) to (W - 6, H - 6) of the maze window, each cell (right - left) / size wide.
// Then the way out is found by a search over the cells, and turned into the taps and drags
// that draw it.

const f = Math.fround;

// The maze window on the screen: 240 x 268 below the 26-pixel navigation bar.
export const MAZE_WINDOW = { left: 0, top: 26, width: 240, height: 268 };

export function mazeSquare(win = MAZE_WINDOW) {
  return {
    left: win.left + 6,
    top: win.top + win.height - win.width + 6,
    right: win.left + win.width - 6,
    bottom: win.top + win.height - 6,
  };
}

// The pixel rectangle of cell (x, y) and its centre, as the renderer computes them.
export function cellRect(square, size, x, y) {
  const cell = f(f(square.right - square.left) / f(size));
  const at = (i, origin) => Math.trunc(f(f(i * cell) + origin));
  const L = at(x, square.left), R = at(x + 1, square.left);
  const T = at(y, square.top), B = at(y + 1, square.top);
  return { L, R, T, B, cx: R - Math.floor((R - L) / 2), cy: B - Math.floor((B - T) / 2) };
}

export const COLOURS = {
  black: [0, 0, 0],
  white: [255, 255, 255],
  trail: [0, 0, 255],
  marker: [0, 128, 0],
};

export function pixel(image, x, y) {
  const i = (y * image.width + x) * 4;
  return [image.data[i], image.data[i + 1], image.data[i + 2]];
}

export function is(image, x, y, colour) {
  const p = pixel(image, x, y);
  return p[0] === colour[0] && p[1] === colour[1] && p[2] === colour[2];
}

// The lines of a size x size grid on the square: the left side of every column and the top
// side of every row, the last ones being the right and bottom sides of the grid.
function gridLines(square, size) {
  const xs = [], ys = [];
  for (let i = 0; i <= size; ++i) {
    const r = cellRect(square, size, i, i);
    xs.push(r.L);
    ys.push(r.T);
  }
  return { xs, ys };
}

// The number of cells a side: the smallest size whose grid lines hold every black pixel inside
// the border (a multiple of the size holds them too; any other size leaves walls between its
// lines). The border is 3 pixels wide, the walls 1.
export function detectSize(image, square) {
  for (let size = 10; size <= 25; ++size) {
    const { xs, ys } = gridLines(square, size);
    const onX = new Set(xs), onY = new Set(ys);
    let stray = false;
    for (let y = ys[0] + 2; y <= ys[size] - 2 && !stray; ++y)
      for (let x = xs[0] + 2; x <= xs[size] - 2 && !stray; ++x)
        stray = !onX.has(x) && !onY.has(y) && is(image, x, y, COLOURS.black);
    if (!stray) return size;
  }
  throw new Error('no maze size from 10 to 25 fits the black lines inside the maze border');
}

// Whether the side along the given pixels is a wall: most of them black (a crossing trail or
// the corner of a wall across it can cover a few).
function closed(image, points) {
  const black = points.filter(([x, y]) => is(image, x, y, COLOURS.black)).length;
  return black * 2 > points.length;
}

function span(from, to) {
  const out = [];
  for (let i = from; i <= to; ++i) out.push(i);
  return out;
}

// The maze on the picture: its size, which sides are open, the entrance, the exit and the
// cells that show the trail.
export function readMaze(image, win = MAZE_WINDOW) {
  const square = mazeSquare(win);
  const size = detectSize(image, square);
  const rect = (x, y) => cellRect(square, size, x, y);
  // open[x][y] = { right, down }: the side towards (x + 1, y) and towards (x, y + 1).
  const open = Array.from({ length: size }, () => Array.from({ length: size }, () => ({})));
  for (let x = 0; x < size; ++x) {
    for (let y = 0; y < size; ++y) {
      const r = rect(x, y);
      if (x + 1 < size) open[x][y].right = !closed(image, span(r.T + 2, r.B - 2).map((py) => [r.R, py]));
      if (y + 1 < size) open[x][y].down = !closed(image, span(r.L + 2, r.R - 2).map((px) => [px, r.B]));
    }
  }
  // The pixels of a colour inside a cell, two pixels in from its sides: a wide pen's line end
  // in the neighbour can reach one pixel into the cell.
  const count = (x, y, colour) => {
    const r = rect(x, y);
    let n = 0;
    for (let py = r.T + 2; py < r.B - 1; ++py)
      for (let px = r.L + 2; px < r.R - 1; ++px) n += is(image, px, py, colour) ? 1 : 0;
    return n;
  };
  const marked = (y) => span(0, size - 1).filter((x) => count(x, y, COLOURS.marker) > 0);
  const bottom = marked(size - 1), top = marked(0);
  if (bottom.length !== 1 || top.length !== 1)
    throw new Error(`expected one marker in each of the bottom and top rows, found ${bottom.length} and ${top.length}`);
  // A trail cell joined to a neighbour shows a blue line from its side to its centre.
  const trail = [];
  for (let x = 0; x < size; ++x)
    for (let y = 0; y < size; ++y) if (count(x, y, COLOURS.trail) > 0) trail.push({ x, y });
  return { size, square, open, start: { x: bottom[0], y: size - 1 }, exit: { x: top[0], y: 0 }, trail, rect };
}

// The neighbours of a cell through open sides, in the order up, down, right, left.
export function neighbours(maze, { x, y }) {
  const out = [];
  if (y > 0 && maze.open[x][y - 1].down) out.push({ x, y: y - 1 });
  if (y + 1 < maze.size && maze.open[x][y].down) out.push({ x, y: y + 1 });
  if (x + 1 < maze.size && maze.open[x][y].right) out.push({ x: x + 1, y });
  if (x > 0 && maze.open[x - 1][y].right) out.push({ x: x - 1, y });
  return out;
}

// Whether the open sides join every cell by exactly one path, as in every maze the game makes.
export function isPerfect(maze) {
  let sides = 0;
  for (const column of maze.open) for (const c of column) sides += (c.right ? 1 : 0) + (c.down ? 1 : 0);
  const seen = new Set(['0,0']);
  const queue = [{ x: 0, y: 0 }];
  while (queue.length > 0) {
    for (const n of neighbours(maze, queue.shift())) {
      if (!seen.has(`${n.x},${n.y}`)) {
        seen.add(`${n.x},${n.y}`);
        queue.push(n);
      }
    }
  }
  return sides === maze.size * maze.size - 1 && seen.size === maze.size * maze.size;
}

// The cells from `from` to `to` through open sides, both included (breadth-first search).
export function findPath(maze, from = maze.start, to = maze.exit) {
  const key = (c) => `${c.x},${c.y}`;
  const came = new Map([[key(from), null]]);
  const queue = [from];
  while (queue.length > 0) {
    const cell = queue.shift();
    if (cell.x === to.x && cell.y === to.y) break;
    for (const n of neighbours(maze, cell)) {
      if (!came.has(key(n))) {
        came.set(key(n), cell);
        queue.push(n);
      }
    }
  }
  if (!came.has(key(to))) throw new Error('no way from the entrance to the exit');
  const path = [];
  for (let c = to; c !== null; c = came.get(key(c))) path.unshift(c);
  return path;
}

// The cells to tap to run the trail along the path: the last cell of each straight stretch
// (a tap runs the trail straight towards a cell in the head's row or column).
export function turns(path) {
  const out = [];
  for (let i = 1; i < path.length; ++i) {
    const next = path[i + 1];
    const prev = path[i - 1], cell = path[i];
    const straight = next !== undefined &&
      ((prev.x === cell.x && cell.x === next.x) || (prev.y === cell.y && cell.y === next.y));
    if (!straight) out.push(path[i]);
  }
  return out;
}

// The points of the screen to tap, in order, to run the trail from the entrance to the exit of
// the maze read: the centre of the last cell of each straight stretch of the way out.
export function winningTaps(maze) {
  return turns(findPath(maze)).map((cell) => {
    const r = maze.rect(cell.x, cell.y);
    return [r.cx, r.cy];
  });
}
