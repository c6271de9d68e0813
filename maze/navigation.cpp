// Stylus navigation: taps and drags on the maze square edit the player's trail.
#include "maze/navigation.h"

#include "app/app.h"
#include "maze/grid.h"
#include "maze/maze_window.h"
#include "maze/render.h"

using namespace maze;

// Finds the cell under the point (x, y) of the maze window's client area. Fails for a point
// outside mazeSquare, on its right or bottom side line, or in the player's own cell.
static BOOL FindTargetCell(int x, int y, LONG* column, LONG* row) {
  float cellSize;
  float reciprocal;

  if (x < mazeSquare.left || x > mazeSquare.right || y < mazeSquare.top || y > mazeSquare.bottom)
    return FALSE;

  // The square is square and has as many rows as columns: cols serves for both.
  cellSize = (float)(mazeSquare.right - mazeSquare.left) / (float)grid.cols;
  reciprocal = 1.0f / cellSize;
  *column = (LONG)((float)(x - mazeSquare.left) * reciprocal);
  *row = (LONG)((float)(y - mazeSquare.top) * reciprocal);

  if (*column >= grid.cols || *row >= grid.rows) return FALSE;
  if (*column == player.x && *row == player.y) return FALSE;
  return TRUE;
}

// Walks the player back along the trail until it stands on the target, clearing the cells it
// leaves. The trail is a path through open sides that ends at the player.
static void CutTrailBack(LONG column, LONG row) {
  HCURSOR previous = SetCursor(LoadCursorW(NULL, IDC_WAIT));
  WORD cell;
  GridPos next;

  while (player.x != column || player.y != row) {
    cell = grid.cells[player.x * GRID_SIDE + player.y];
    next = player;
    if (player.y > 0 && !(cell & CELL_CLOSED_TOP) &&
        (grid.cells[player.x * GRID_SIDE + player.y - 1] & CELL_TRAIL))
      next.y = player.y - 1;
    else if (player.y < grid.rows - 1 && !(cell & CELL_CLOSED_BOTTOM) &&
             (grid.cells[player.x * GRID_SIDE + player.y + 1] & CELL_TRAIL))
      next.y = player.y + 1;
    else if (player.x < grid.cols - 1 && !(cell & CELL_CLOSED_RIGHT) &&
             (grid.cells[(player.x + 1) * GRID_SIDE + player.y] & CELL_TRAIL))
      next.x = player.x + 1;
    else if (player.x > 0 && !(cell & CELL_CLOSED_LEFT) &&
             (grid.cells[(player.x - 1) * GRID_SIDE + player.y] & CELL_TRAIL))
      next.x = player.x - 1;
    else
      break;

    grid.cells[player.x * GRID_SIDE + player.y] &= (WORD)~CELL_TRAIL;
    PaintCell(player.x, player.y);
    player = next;
  }

  // The new head no longer leads on to the cells just cleared.
  PaintCell(player.x, player.y);
  SetCursor(previous);
}

// Moves the player one cell by (dx, dy) and marks the cell entered. Fails without moving when
// the player stands on the exit or the side is closed (tested first, so that the next cell is
// read only inside the area), or when the next cell is on the trail.
static BOOL StepTrail(LONG dx, LONG dy, WORD closed) {
  GridPos next;

  if (grid.cells[player.x * GRID_SIDE + player.y] & (CELL_EXIT | closed)) return FALSE;
  next.x = player.x + dx;
  next.y = player.y + dy;
  if (grid.cells[next.x * GRID_SIDE + next.y] & CELL_TRAIL) return FALSE;

  grid.cells[next.x * GRID_SIDE + next.y] |= CELL_TRAIL;
  PaintCell(player.x, player.y);
  PaintCell(next.x, next.y);
  player = next;
  return TRUE;
}

// Runs the trail straight towards the target when it lies in the player's row or column.
static void RunTrail(LONG column, LONG row) {
  if (row == player.y) {
    while (player.x > column && StepTrail(-1, 0, CELL_CLOSED_LEFT)) {
    }
    while (player.x < column && StepTrail(1, 0, CELL_CLOSED_RIGHT)) {
    }
  } else if (column == player.x) {
    while (player.y > row && StepTrail(0, -1, CELL_CLOSED_TOP)) {
    }
    while (player.y < row && StepTrail(0, 1, CELL_CLOSED_BOTTOM)) {
    }
  }
}

void OnMazeTap(int x, int y) {
  LONG column;
  LONG row;
  WORD target;

  if (!FindTargetCell(x, y, &column, &row)) return;
  target = grid.cells[column * GRID_SIDE + row];

  if (target & CELL_START) {
    RestartMaze();
    return;
  }
  if (target & CELL_TRAIL)
    CutTrailBack(column, row);
  else
    RunTrail(column, row);
  InvalidateRect(mazeWindow, &mazeSquare, FALSE);
}

void OnMazeDrag(int x, int y) {
  LONG column;
  LONG row;
  WORD target;
  WORD closed = 0;

  if (!FindTargetCell(x, y, &column, &row)) return;
  target = grid.cells[column * GRID_SIDE + row];
  if (target & CELL_START) return;

  if (row == player.y && column == player.x - 1)
    closed = CELL_CLOSED_LEFT;
  else if (row == player.y && column == player.x + 1)
    closed = CELL_CLOSED_RIGHT;
  else if (column == player.x && row == player.y - 1)
    closed = CELL_CLOSED_TOP;
  else if (column == player.x && row == player.y + 1)
    closed = CELL_CLOSED_BOTTOM;

  if (closed != 0 && !(grid.cells[player.x * GRID_SIDE + player.y] & closed)) {
    if (target & CELL_TRAIL)
      grid.cells[player.x * GRID_SIDE + player.y] &= (WORD)~CELL_TRAIL;  // a step back
    else
      grid.cells[column * GRID_SIDE + row] |= CELL_TRAIL;  // a step forward
    PaintCell(player.x, player.y);
    PaintCell(column, row);
    player.x = column;
    player.y = row;
  }
  InvalidateRect(mazeWindow, &mazeSquare, FALSE);
}

void RestartMaze(void) {
  HCURSOR previous;
  LONG x;
  LONG y;

  EnableWindow(mazeWindow, FALSE);
  paused = 1;

  for (x = 0; x < grid.cols; x++)
    for (y = 0; y < grid.rows; y++) grid.cells[x * GRID_SIDE + y] &= (WORD)~CELL_TRAIL;
  player = start;
  grid.cells[start.x * GRID_SIDE + start.y] |= CELL_TRAIL;

  previous = SetCursor(LoadCursorW(NULL, IDC_WAIT));
  PaintMaze();
  InvalidateRect(mazeWindow, &mazeSquare, FALSE);
  SetCursor(previous);

  EnableWindow(mazeWindow, TRUE);
  paused = 0;
}
