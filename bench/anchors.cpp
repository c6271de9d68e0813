#include "anchors.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <limits>

#include "gdi/line.h"

namespace zorvat::anchors {

namespace {

// The platform runtime's generator.
struct Lcg {
  uint32_t state;
  uint32_t Next() {
    state = state * 214013u + 2531011u;
    return (state >> 16) & 0x7FFFu;
  }
};

// Directions by bit, in the order the walk collects them: up, down, right, left. A cell's edge
// flags, shifted down by four, are the directions its border forbids.
constexpr uint16_t kWall[4] = {CELL_WALL_TOP, CELL_WALL_BOTTOM, CELL_WALL_RIGHT, CELL_WALL_LEFT};
constexpr uint16_t kOpposite[4] = {CELL_WALL_BOTTOM, CELL_WALL_TOP, CELL_WALL_LEFT,
                                   CELL_WALL_RIGHT};

// The direction a draw picks among the candidates of a mask: for every mask and every remainder
// of the draw by 12, which each count of candidates (1 to 4) divides, the candidate at place
// remainder % count. So one table look-up and a division by a constant take the place of a
// division by the count.
struct PickTable {
  uint8_t dir[16][12];
  constexpr PickTable() : dir{} {
    for (int mask = 1; mask < 16; ++mask) {
      int order[4] = {};
      int count = 0;
      for (int d = 0; d < 4; ++d)
        if (mask & (1 << d)) order[count++] = d;
      for (int r = 0; r < 12; ++r) dir[mask][r] = static_cast<uint8_t>(order[r % count]);
    }
  }
};
constexpr PickTable kPick;

}  // namespace

CarvedMaze CarveMaze(int size, uint32_t seed) {
  assert(size >= 1 && size <= GRID_SIDE);
  CarvedMaze maze;
  maze.size = size;
  uint16_t* const cells = maze.cells.data() + size;  // cell (x, y) at x * size + y
  const int area = size * size;
  for (int i = 0; i < size; ++i) cells[i - size] = cells[area + i] = 0;

  // ResetGrid: all four walls, the border's edge flags.
  for (int i = 0; i < area; ++i) cells[i] = CELL_WALLS;
  for (int i = 0; i < size; ++i) {
    cells[i * size] |= CELL_EDGE_TOP;
    cells[i * size + size - 1] |= CELL_EDGE_BOTTOM;
    cells[i] |= CELL_EDGE_LEFT;
    cells[(size - 1) * size + i] |= CELL_EDGE_RIGHT;
  }

  Lcg rng{seed};
  const int x0 = static_cast<int>(rng.Next() % static_cast<uint32_t>(size));
  const int y0 = static_cast<int>(rng.Next() % static_cast<uint32_t>(size));
  int at = x0 * size + y0;
  const int step[4] = {-1, 1, size, -size};

  // The directions of the path, above a spare entry at 0 that a carving step reads and ignores.
  int path[GRID_SIDE * GRID_SIDE + 1] = {0};
  int top = 1;
  // Every step is a carving step or a step back, chosen without a branch: the choice between
  // them is what no processor can predict.
  for (int toCarve = area - 1; toCarve > 0;) {
    const unsigned here = cells[at];
    unsigned mask = ((cells[at - 1] & CELL_WALLS) == CELL_WALLS) |
                    ((cells[at + 1] & CELL_WALLS) == CELL_WALLS) << 1 |
                    ((cells[at + size] & CELL_WALLS) == CELL_WALLS) << 2 |
                    ((cells[at - size] & CELL_WALLS) == CELL_WALLS) << 3;
    mask &= ~(here >> 4) & 0xFu;
    const bool carve = mask != 0;
    Lcg drawn = rng;
    const uint32_t r = drawn.Next();
    const int dir = carve ? kPick.dir[mask][r % 12] : path[top - 1];
    path[top] = dir;  // kept only by a carving step
    top += carve ? 1 : -1;
    cells[at] &= carve ? static_cast<uint16_t>(~kWall[dir]) : uint16_t{0xFFFF};
    at += carve ? step[dir] : -step[dir];
    cells[at] &= carve ? static_cast<uint16_t>(~kOpposite[dir]) : uint16_t{0xFFFF};
    rng.state = carve ? drawn.state : rng.state;
    toCarve -= carve;
  }

  maze.startX = static_cast<int>(rng.Next() % static_cast<uint32_t>(size));
  cells[maze.startX * size + size - 1] |= CELL_START;
  maze.exitX = static_cast<int>(rng.Next() % static_cast<uint32_t>(size));
  cells[maze.exitX * size] |= CELL_EXIT;
  cells[maze.startX * size + size - 1] &= static_cast<uint16_t>(~CELL_CLOSED_BOTTOM);
  cells[maze.exitX * size] &= static_cast<uint16_t>(~CELL_CLOSED_TOP);
  return maze;
}

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kGreen = 0x008000;

class Painter {
 public:
  explicit Painter(const Picture& picture) : pixels_(picture.pixels.data()), width_(picture.width) {}

  // Columns l..r-1 of rows t..b-1. Rows of four pixels or more are stored four at a time, the
  // last four overlapping those before them: the rows of a cell are a few pixels long.
  void Fill(int l, int t, int r, int b, uint32_t pixel) const {
    const int w = r - l;
    uint32_t* row = pixels_ + static_cast<ptrdiff_t>(t) * width_ + l;
    uint32_t* const end = row + static_cast<ptrdiff_t>(b - t) * width_;
    if (w < 4) {
      for (; row < end; row += width_)
        for (int i = 0; i < w; ++i) row[i] = pixel;
      return;
    }
    const uint32_t four[4] = {pixel, pixel, pixel, pixel};
    for (; row < end; row += width_) {
      for (int i = 0; i + 4 < w; i += 4) std::memcpy(row + i, four, sizeof four);
      std::memcpy(row + w - 4, four, sizeof four);
    }
  }

  // The sweep of the 3-pixel nib along the one-pixel line l..r-1 x t..b-1 (a row or a column):
  // the line's rectangle grown by one pixel across it, and by one pixel along it on the line.
  void Cross(int l, int t, int r, int b, uint32_t pixel) const {
    if (b - t == 1) {
      Fill(l, t - 1, r, t + 2, pixel);
      Fill(l - 1, t, r + 1, t + 1, pixel);
    } else {
      Fill(l - 1, t, l + 2, b, pixel);
      Fill(l, t - 1, l + 1, b + 1, pixel);
    }
  }

  // A line of a 2-pixel pen: the nib (the pixel, the one left of it, and the two above them)
  // at both end points, and between them the nib's sweep (horizontal or vertical) or the pen's
  // band (slanted).
  void Line2(POINT a, POINT b, uint32_t pixel) const {
    if (a.x == b.x || a.y == b.y) {
      Fill(std::min(a.x, b.x) - 1, std::min(a.y, b.y) - 1, std::max(a.x, b.x) + 1,
           std::max(a.y, b.y) + 1, pixel);
      return;
    }
    ce::gdi::ScanBand(a, b, 2, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                      [&](int y, int x0, int x1) { Fill(x0, y, x1, y + 1, pixel); });
    Fill(a.x - 1, a.y - 1, a.x + 1, a.y + 1, pixel);
    Fill(b.x - 1, b.y - 1, b.x + 1, b.y + 1, pixel);
  }

 private:
  uint32_t* pixels_;
  int width_;
};

}  // namespace

void PaintMazePicture(const MazeView& maze, const Picture& picture) {
  const MazeGrid& grid = *maze.grid;
  const RECT& sq = maze.square;
  const Painter paint(picture);
  assert(sq.left >= 1 && sq.top >= 1 && sq.right < picture.width &&
         static_cast<size_t>(sq.bottom + 1) * picture.width <= picture.pixels.size());

  // The square: a white fill inside a black 1-pixel outline.
  paint.Fill(sq.left + 1, sq.top + 1, sq.right - 1, sq.bottom - 1, kWhite);
  paint.Fill(sq.left, sq.top, sq.right, sq.top + 1, kBlack);
  paint.Fill(sq.left, sq.bottom - 1, sq.right, sq.bottom, kBlack);
  paint.Fill(sq.left, sq.top + 1, sq.left + 1, sq.bottom - 1, kBlack);
  paint.Fill(sq.right - 1, sq.top + 1, sq.right, sq.bottom - 1, kBlack);

  // The sides of every column and row, as the renderer computes them for each cell: single
  // precision, each product and sum rounded, truncated.
  const float cellSize = static_cast<float>(sq.right - sq.left) / static_cast<float>(grid.cols);
  int xs[GRID_SIDE + 1];
  int ys[GRID_SIDE + 1];
  for (int i = 0; i <= grid.cols; ++i)
    xs[i] = static_cast<int>(static_cast<float>(i) * cellSize + static_cast<float>(sq.left));
  for (int i = 0; i <= grid.rows; ++i)
    ys[i] = static_cast<int>(static_cast<float>(i) * cellSize + static_cast<float>(sq.top));

  auto marked = [&](int x, int y) {
    return x >= 0 && x < grid.cols && y >= 0 && y < grid.rows &&
           (grid.cells[x * GRID_SIDE + y] & CELL_MARKS) != 0;
  };

  for (int y = 0; y < grid.rows; ++y) {
    const int t = ys[y], b = ys[y + 1], cy = b - (b - t) / 2;
    for (int x = 0; x < grid.cols; ++x) {
      const unsigned cell = grid.cells[x * GRID_SIDE + y];
      const int l = xs[x], r = xs[x + 1], cx = r - (r - l) / 2;
      paint.Fill(l, t, r, b, kWhite);
      if (cell & CELL_WALL_TOP) paint.Fill(l, t, r, t + 1, kBlack);
      if (cell & CELL_WALL_BOTTOM) paint.Fill(l, b, r, b + 1, kBlack);
      if (cell & CELL_WALL_RIGHT) paint.Fill(r, t, r + 1, b, kBlack);
      if (cell & CELL_WALL_LEFT) paint.Fill(l, t, l + 1, b, kBlack);
      // The 3-pixel nib, a cross of five pixels, on every pixel of the line, both ends included:
      // one pixel either side of it, and one past each end on the line itself.
      if (cell & CELL_EDGE_TOP) paint.Cross(l, t, r + 1, t + 1, kBlack);
      if (cell & CELL_EDGE_BOTTOM) paint.Cross(l, b, r + 1, b + 1, kBlack);
      if (cell & CELL_EDGE_RIGHT) paint.Cross(r, t, r + 1, b + 1, kBlack);
      if (cell & CELL_EDGE_LEFT) paint.Cross(l, t, l + 1, b + 1, kBlack);
      // The 2-pixel nib covers the line's pixel and the ones left of it and above it, both ends
      // included.
      if (cell & CELL_TRAIL) {
        if (!(cell & CELL_CLOSED_TOP) && marked(x, y - 1))
          paint.Fill(cx - 1, t - 1, cx + 1, cy + 1, kBlue);
        if (!(cell & CELL_CLOSED_BOTTOM) && marked(x, y + 1))
          paint.Fill(cx - 1, cy - 1, cx + 1, b + 1, kBlue);
        if (!(cell & CELL_CLOSED_RIGHT) && marked(x + 1, y))
          paint.Fill(cx - 1, cy - 1, r + 1, cy + 1, kBlue);
        if (!(cell & CELL_CLOSED_LEFT) && marked(x - 1, y))
          paint.Fill(l - 1, cy - 1, cx + 1, cy + 1, kBlue);
      }
      // A rectangle of a single pixel has no outline to draw, nor its fill.
      if (x == maze.start.x && y == maze.start.y && (r - l > 5 || b - t > 5))
        paint.Fill(l + 2, t + 2, r - 2, b - 2, kGreen);
      if (x == maze.exit.x && y == maze.exit.y) {
        paint.Line2(POINT{l + 2, t + 2}, POINT{r - 2, b - 2}, kGreen);
        paint.Line2(POINT{l + 2, b - 2}, POINT{r - 2, t + 2}, kGreen);
      }
    }
  }
}

}  // namespace zorvat::anchors
