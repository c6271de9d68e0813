#include "maze_checks.h"

#include <sstream>
#include <vector>

namespace maze_test {

using maze::grid;

namespace {
bool InArea(LONG cols, LONG rows, LONG x, LONG y) { return x < cols && y < rows; }
}  // namespace

void FillOutside(LONG cols, LONG rows, WORD value) {
  for (LONG x = 0; x < GRID_SIDE; ++x)
    for (LONG y = 0; y < GRID_SIDE; ++y)
      if (!InArea(cols, rows, x, y)) Cell(x, y) = value;
}

testing::AssertionResult OutsideHolds(LONG cols, LONG rows, WORD value) {
  for (LONG x = 0; x < GRID_SIDE; ++x)
    for (LONG y = 0; y < GRID_SIDE; ++y)
      if (!InArea(cols, rows, x, y) && Cell(x, y) != value)
        return testing::AssertionFailure()
               << "cell (" << x << ", " << y << ") outside the " << cols << " x " << rows
               << " area holds 0x" << std::hex << Cell(x, y);
  return testing::AssertionSuccess();
}

testing::AssertionResult IsPerfectMaze() {
  const LONG cols = grid.cols;
  const LONG rows = grid.rows;
  auto at = [](LONG x, LONG y) {
    std::ostringstream s;
    s << "cell (" << x << ", " << y << ")";
    return s.str();
  };

  for (LONG x = 0; x < cols; ++x) {
    for (LONG y = 0; y < rows; ++y) {
      const WORD c = Cell(x, y);
      if (c & 0x8F00) return testing::AssertionFailure() << at(x, y) << " has unused bits set";
      // Walls in pairs, and no edge flag between two cells of the area.
      if (x + 1 < cols) {
        if (((c & CELL_WALL_RIGHT) != 0) != ((Cell(x + 1, y) & CELL_WALL_LEFT) != 0))
          return testing::AssertionFailure() << "unpaired wall right of " << at(x, y);
        if ((c & CELL_EDGE_RIGHT) || (Cell(x + 1, y) & CELL_EDGE_LEFT))
          return testing::AssertionFailure() << "edge flag inside the area right of " << at(x, y);
      }
      if (y + 1 < rows) {
        if (((c & CELL_WALL_BOTTOM) != 0) != ((Cell(x, y + 1) & CELL_WALL_TOP) != 0))
          return testing::AssertionFailure() << "unpaired wall below " << at(x, y);
        if ((c & CELL_EDGE_BOTTOM) || (Cell(x, y + 1) & CELL_EDGE_TOP))
          return testing::AssertionFailure() << "edge flag inside the area below " << at(x, y);
      }
      // The border: wall and edge flag on every side but the two openings.
      const bool entrance = x == maze::start.x && y == maze::start.y;
      const bool exitCell = x == maze::exit.x && y == maze::exit.y;
      struct Side {
        bool onBorder;
        WORD mask;
        bool opening;
      } sides[] = {{y == 0, CELL_CLOSED_TOP, exitCell},
                   {y == rows - 1, CELL_CLOSED_BOTTOM, entrance},
                   {x == cols - 1, CELL_CLOSED_RIGHT, false},
                   {x == 0, CELL_CLOSED_LEFT, false}};
      for (const Side& side : sides) {
        if (!side.onBorder) continue;
        const WORD want = side.opening ? 0 : side.mask;
        if ((c & side.mask) != want)
          return testing::AssertionFailure() << "border side of " << at(x, y) << " reads 0x"
                                             << std::hex << (c & side.mask) << ", not 0x" << want;
      }
      // The marks.
      if (((c & CELL_START) != 0) != entrance)
        return testing::AssertionFailure() << "CELL_START wrong at " << at(x, y);
      if (((c & CELL_EXIT) != 0) != exitCell)
        return testing::AssertionFailure() << "CELL_EXIT wrong at " << at(x, y);
    }
  }
  if (maze::start.y != rows - 1 || maze::start.x < 0 || maze::start.x >= cols)
    return testing::AssertionFailure() << "entrance at " << at(maze::start.x, maze::start.y);
  if (maze::exit.y != 0 || maze::exit.x < 0 || maze::exit.x >= cols)
    return testing::AssertionFailure() << "exit at " << at(maze::exit.x, maze::exit.y);
  if (maze::player.x < 0 || maze::player.x >= cols || maze::player.y < 0 || maze::player.y >= rows)
    return testing::AssertionFailure() << "player at " << at(maze::player.x, maze::player.y);

  // A spanning tree: cols x rows - 1 open inner sides, and every cell reached from the entrance.
  LONG open = 0;
  for (LONG x = 0; x < cols; ++x)
    for (LONG y = 0; y < rows; ++y) {
      if (x + 1 < cols && !(Cell(x, y) & CELL_CLOSED_RIGHT)) ++open;
      if (y + 1 < rows && !(Cell(x, y) & CELL_CLOSED_BOTTOM)) ++open;
    }
  if (open != cols * rows - 1)
    return testing::AssertionFailure() << open << " open inner sides, not " << cols * rows - 1;
  std::vector<bool> seen(static_cast<size_t>(cols * rows));
  std::vector<GridPos> pending{maze::start};
  seen[static_cast<size_t>(maze::start.x * rows + maze::start.y)] = true;
  LONG reached = 1;
  while (!pending.empty()) {
    const GridPos p = pending.back();
    pending.pop_back();
    const WORD c = Cell(p.x, p.y);
    const GridPos next[] = {{p.x, p.y - 1}, {p.x, p.y + 1}, {p.x + 1, p.y}, {p.x - 1, p.y}};
    const bool through[] = {
        p.y > 0 && !(c & CELL_CLOSED_TOP), p.y < rows - 1 && !(c & CELL_CLOSED_BOTTOM),
        p.x < cols - 1 && !(c & CELL_CLOSED_RIGHT), p.x > 0 && !(c & CELL_CLOSED_LEFT)};
    for (int d = 0; d < 4; ++d) {
      const size_t i = static_cast<size_t>(next[d].x * rows + next[d].y);
      if (!through[d] || seen[i]) continue;
      seen[i] = true;
      ++reached;
      pending.push_back(next[d]);
    }
  }
  if (reached != cols * rows)
    return testing::AssertionFailure() << "only " << reached << " of " << cols * rows
                                       << " cells can be reached from the entrance";
  return testing::AssertionSuccess();
}

std::string MazeArt() {
  std::string art;
  for (LONG y = 0; y <= grid.rows; ++y) {
    art += '+';
    for (LONG x = 0; x < grid.cols; ++x) {
      const bool closed = y < grid.rows ? (Cell(x, y) & CELL_CLOSED_TOP) != 0
                                        : (Cell(x, y - 1) & CELL_CLOSED_BOTTOM) != 0;
      art += closed ? "--+" : "  +";
    }
    art += '\n';
    if (y == grid.rows) break;
    for (LONG x = 0; x < grid.cols; ++x) {
      const WORD c = Cell(x, y);
      art += (c & CELL_CLOSED_LEFT) ? '|' : ' ';
      art += (c & CELL_START) ? 'S' : (c & CELL_EXIT) ? 'E' : (c & CELL_TRAIL) ? '*' : ' ';
      art += ' ';
    }
    art += (Cell(grid.cols - 1, y) & CELL_CLOSED_RIGHT) ? "|\n" : " \n";
  }
  return art;
}

}  // namespace maze_test
