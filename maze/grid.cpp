// The grid model: the one maze in play and its set-up.
#include "maze/grid.h"

using namespace maze;

namespace maze {
MazeGrid grid;
GridPos player;
GridPos exit;
GridPos start;
}  // namespace maze

void ResetGrid(LONG cols, LONG rows) {
  LONG x;
  LONG y;

  grid.cols = cols;
  grid.rows = rows;

  // Only the cells of the area are set; the rest of the store keeps what it held.
  for (x = 0; x < cols; x++)
    for (y = 0; y < rows; y++) grid.cells[x * GRID_SIDE + y] = CELL_WALLS;

  for (x = 0; x < cols; x++) {
    grid.cells[x * GRID_SIDE + 0] |= CELL_EDGE_TOP;
    grid.cells[x * GRID_SIDE + rows - 1] |= CELL_EDGE_BOTTOM;
  }
  for (y = 0; y < rows; y++) {
    grid.cells[0 * GRID_SIDE + y] |= CELL_EDGE_LEFT;
    grid.cells[(cols - 1) * GRID_SIDE + y] |= CELL_EDGE_RIGHT;
  }
}
