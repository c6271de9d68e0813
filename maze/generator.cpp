// Maze generation: a depth-first walk with an explicit stack of the directions taken.
#include "maze/generator.h"

#include "maze/grid.h"

using namespace maze;

// Per direction, indexed by its DIR_ code: the step to the neighbour, the edge flag that
// forbids the step, the wall cleared in the current cell and the one cleared in the neighbour.
static const LONG dirStepX[4] = {0, 0, 1, -1};
static const LONG dirStepY[4] = {-1, 1, 0, 0};
static const WORD dirEdge[4] = {CELL_EDGE_TOP, CELL_EDGE_BOTTOM, CELL_EDGE_RIGHT, CELL_EDGE_LEFT};
static const WORD dirWall[4] = {CELL_WALL_TOP, CELL_WALL_BOTTOM, CELL_WALL_RIGHT, CELL_WALL_LEFT};
static const WORD dirWallOpposite[4] = {CELL_WALL_BOTTOM, CELL_WALL_TOP, CELL_WALL_LEFT,
                                        CELL_WALL_RIGHT};

void GenerateMaze(void) {
  LONG stack[GRID_SIDE * GRID_SIDE];  // one direction per carving step on the current path
  LONG top = 0;
  LONG candidates[4];
  LONG count;
  LONG dir;
  LONG x;
  LONG y;
  LONG visited;
  LONG cells = grid.cols * grid.rows;

  srand(GetTickCount());

  x = rand() % grid.cols;
  y = rand() % grid.rows;
  visited = 1;

  while (cells > 1 && visited < cells) {
    // The neighbour is looked at only inside the area: its edge flag is tested first.
    count = 0;
    for (dir = DIR_UP; dir <= DIR_LEFT; dir++) {
      if (grid.cells[x * GRID_SIDE + y] & dirEdge[dir]) continue;
      if ((grid.cells[(x + dirStepX[dir]) * GRID_SIDE + y + dirStepY[dir]] & CELL_WALLS) ==
          CELL_WALLS)
        candidates[count++] = dir;
    }

    if (count > 0) {
      dir = candidates[rand() % count];
      stack[top++] = dir;
      grid.cells[x * GRID_SIDE + y] &= (WORD)~dirWall[dir];
      x += dirStepX[dir];
      y += dirStepY[dir];
      grid.cells[x * GRID_SIDE + y] &= (WORD)~dirWallOpposite[dir];
      visited++;
    } else {
      // Back one step along the path; a backtracking step makes no draw.
      dir = stack[--top];
      x -= dirStepX[dir];
      y -= dirStepY[dir];
    }
  }

  x = rand() % grid.cols;
  start.x = x;
  start.y = grid.rows - 1;
  player = start;
  grid.cells[start.x * GRID_SIDE + start.y] |= CELL_START;

  x = rand() % grid.cols;
  maze::exit.x = x;
  maze::exit.y = 0;
  grid.cells[maze::exit.x * GRID_SIDE + maze::exit.y] |= CELL_EXIT;

  grid.cells[start.x * GRID_SIDE + start.y] &= (WORD) ~(CELL_WALL_BOTTOM | CELL_EDGE_BOTTOM);
  grid.cells[maze::exit.x * GRID_SIDE + maze::exit.y] &=
      (WORD) ~(CELL_WALL_TOP | CELL_EDGE_TOP);
}
