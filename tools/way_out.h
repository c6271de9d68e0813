// The way out of the maze the game has generated: the cells from the entrance to the exit
// through open sides, and where each lies on the screen. For those who play the game from
// outside (the README's pictures, the tests of the desktop window).
#pragma once

#include <windows.h>

#include <deque>
#include <vector>

#include "maze/grid.h"

namespace zorvat {

inline std::vector<GridPos> WayOut() {
  const MazeGrid& g = maze::grid;
  auto index = [](GridPos p) { return p.x * GRID_SIDE + p.y; };
  std::vector<int> from(GRID_SIDE * GRID_SIDE, -1);
  std::deque<GridPos> queue{maze::start};
  from[index(maze::start)] = index(maze::start);
  const struct {
    int dx, dy;
    WORD closed;
  } steps[] = {{0, -1, CELL_CLOSED_TOP}, {0, 1, CELL_CLOSED_BOTTOM}, {1, 0, CELL_CLOSED_RIGHT},
               {-1, 0, CELL_CLOSED_LEFT}};
  while (!queue.empty()) {
    GridPos p = queue.front();
    queue.pop_front();
    for (const auto& s : steps) {
      GridPos n{p.x + s.dx, p.y + s.dy};
      if ((g.cells[index(p)] & s.closed) || n.x < 0 || n.y < 0 || n.x >= g.cols || n.y >= g.rows ||
          from[index(n)] >= 0)
        continue;
      from[index(n)] = index(p);
      queue.push_back(n);
    }
  }
  std::vector<GridPos> path;
  for (int at = index(maze::exit);; at = from[at]) {
    path.insert(path.begin(), GridPos{at / GRID_SIDE, at % GRID_SIDE});
    if (at == from[at]) break;
  }
  return path;
}

// The centre of a cell on the screen: the maze square starts 6 pixels from the left and 34 below
// the top of the maze window, which starts below the 26-pixel navigation bar.
inline POINT CellCentre(GridPos cell) {
  float size = 228.0f / static_cast<float>(maze::grid.cols);
  return POINT{6 + static_cast<LONG>((cell.x + 0.5f) * size),
               26 + 34 + static_cast<LONG>((cell.y + 0.5f) * size)};
}

}  // namespace zorvat
