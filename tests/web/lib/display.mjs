// What the page shows of the screen, in display pixels: a picture of the page at the display's
// own resolution, where the screen lies on it, and how its pixels compare with the screen's.
import { canvasPlacement, readScreen } from './browser.mjs';
import { decodePng } from './png.mjs';
import { same } from './screens.mjs';

// The page's picture and the screen's place on it: x and y of its first display pixel, and
// `scale`, display pixels per pixel of the screen.
export async function shownScreen(page) {
  const placement = await canvasPlacement(page);
  const ratio = await page.evaluate(() => window.devicePixelRatio);
  const shot = decodePng(await page.screenshot());
  return { shot, x: Math.round(placement.left * ratio), y: Math.round(placement.top * ratio),
    scale: placement.scale * ratio };
}

// The screen and the page's picture of it, taken while the screen stayed the same: a blink
// between them is not taken for a fault.
export async function screenAndPicture(page) {
  for (let tries = 1; ; ++tries) {
    const screen = await readScreen(page);
    const shown = await shownScreen(page);
    if (same(await readScreen(page), screen) || tries === 3) return { screen, shown };
  }
}

const channels = (image, x, y) => image.data.subarray((y * image.width + x) * 4, (y * image.width + x) * 4 + 3);

// The display pixels of the screen's picture whose colour is not that of the screen pixels they
// show. A display pixel that lies, with a display pixel's margin about it, inside one pixel of
// the screen shows that pixel's colour; one nearer a border between pixels may blend the
// pixels there, and has a colour between theirs. Colours are taken to within `slack`.
export function misdrawn({ shot, x: left, y: top, scale }, screen, slack = 2) {
  const out = [];
  const margin = Math.abs(scale - Math.round(scale)) < 1e-9 ? 0.5 - 1e-6 : 1.5;
  const range = (d, size) => {
    const centre = (d + 0.5) / scale;
    return [Math.max(0, Math.floor(centre - margin / scale)), Math.min(size - 1, Math.floor(centre + margin / scale))];
  };
  const width = Math.round(screen.width * scale), height = Math.round(screen.height * scale);
  for (let dy = 0; dy < height; ++dy) {
    const [y0, y1] = range(dy, screen.height);
    for (let dx = 0; dx < width; ++dx) {
      const [x0, x1] = range(dx, screen.width);
      const shown = channels(shot, left + dx, top + dy);
      for (let c = 0; c < 3; ++c) {
        let low = 255, high = 0;
        for (let sy = y0; sy <= y1; ++sy) {
          for (let sx = x0; sx <= x1; ++sx) {
            const v = screen.data[(sy * screen.width + sx) * 4 + c];
            low = Math.min(low, v);
            high = Math.max(high, v);
          }
        }
        if (shown[c] < low - slack || shown[c] > high + slack) {
          out.push([dx, dy]);
          break;
        }
      }
    }
  }
  return out;
}

// How wide, in display pixels, each one-pixel wall of the maze between two inner rows and
// columns of cells is shown: the darkness summed across it through the middle of its cell.
// Cells of the first and last row and column are left out (the entrance, the exit, the
// border), and so are the sides that are open.
export function wallWidths({ shot, x: left, y: top, scale }, maze) {
  const darkness = (dx, dy) => {
    const [r, g, b] = channels(shot, dx, dy);
    return 1 - (r + g + b) / (3 * 255);
  };
  const across = (from, to, at) => {
    let sum = 0;
    for (let d = from; d < to; ++d) sum += at(d);
    return sum;
  };
  const widths = [];
  for (let x = 1; x < maze.size - 1; ++x) {
    for (let y = 1; y < maze.size - 1; ++y) {
      const r = maze.rect(x, y);
      const dy = top + Math.floor((r.cy + 0.5) * scale);
      const dx = left + Math.floor((r.cx + 0.5) * scale);
      if (x + 1 < maze.size - 1 && !maze.open[x][y].right) {
        widths.push(across(left + Math.floor(r.R * scale) - 2, left + Math.ceil((r.R + 1) * scale) + 2,
          (d) => darkness(d, dy)));
      }
      if (y + 1 < maze.size - 1 && !maze.open[x][y].down) {
        widths.push(across(top + Math.floor(r.B * scale) - 2, top + Math.ceil((r.B + 1) * scale) + 2,
          (d) => darkness(dx, d)));
      }
    }
  }
  return widths;
}
