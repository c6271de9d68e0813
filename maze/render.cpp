// Maze rendering: white cells, thin black walls, a thick black border, the blue trail and the
// green entrance and exit markers, painted into the maze window's off-screen picture.
#include "maze/render.h"

#include "maze/grid.h"
#include "maze/maze_window.h"

using namespace maze;

static const COLORREF cellColor = 0x00FFFFFF;    // white
static const COLORREF wallColor = 0x00000000;    // black
static const COLORREF trailColor = 0x00FF0000;   // pure blue
static const COLORREF markerColor = 0x00008000;  // green

static void DrawLine(int x1, int y1, int x2, int y2) {
  POINT points[2];

  points[0].x = x1;
  points[0].y = y1;
  points[1].x = x2;
  points[1].y = y2;
  Polyline(mazeBuffer, points, 2);
}

// Draws the sides of the cell rectangle named by sides (CELL_WALL_TOP ... CELL_WALL_LEFT, in
// that order) with a black pen of the given width made for this step.
static void DrawSides(WORD sides, int width, LONG l, LONG t, LONG r, LONG b) {
  HPEN pen = CreatePen(PS_SOLID, width, wallColor);
  HGDIOBJ oldPen = SelectObject(mazeBuffer, pen);

  if (sides & CELL_WALL_TOP) DrawLine(l, t, r, t);
  if (sides & CELL_WALL_BOTTOM) DrawLine(l, b, r, b);
  if (sides & CELL_WALL_RIGHT) DrawLine(r, t, r, b);
  if (sides & CELL_WALL_LEFT) DrawLine(l, t, l, b);

  SelectObject(mazeBuffer, oldPen);
  DeleteObject(pen);
}

// Whether the neighbour (x, y) carries a mark; a cell outside the maze carries nothing.
static BOOL IsMarked(LONG x, LONG y) {
  if (x < 0 || x >= grid.cols || y < 0 || y >= grid.rows) return FALSE;
  return (grid.cells[x * GRID_SIDE + y] & CELL_MARKS) != 0;
}

void PaintMaze(void) {
  LONG x;
  LONG y;

  // The square's outline with the context's own pen and brush.
  Rectangle(mazeBuffer, mazeSquare.left, mazeSquare.top, mazeSquare.right, mazeSquare.bottom);

  for (y = 0; y < grid.rows; y++)
    for (x = 0; x < grid.cols; x++) PaintCell(x, y);
}

void PaintCell(LONG x, LONG y) {
  WORD cell = grid.cells[x * GRID_SIDE + y];
  float cellSize = (float)(mazeSquare.right - mazeSquare.left) / (float)grid.cols;
  float left = (float)mazeSquare.left;
  float top = (float)mazeSquare.top;
  LONG l = (LONG)((float)x * cellSize + left);
  LONG r = (LONG)((float)(x + 1) * cellSize + left);
  LONG t = (LONG)((float)y * cellSize + top);
  LONG b = (LONG)((float)(y + 1) * cellSize + top);
  LONG cx = r - (r - l) / 2;
  LONG cy = b - (b - t) / 2;
  HBRUSH brush;
  HPEN pen;
  HGDIOBJ oldBrush;
  HGDIOBJ oldPen;

  // Fill.
  brush = CreateSolidBrush(cellColor);
  pen = CreatePen(PS_SOLID, 1, cellColor);
  oldBrush = SelectObject(mazeBuffer, brush);
  oldPen = SelectObject(mazeBuffer, pen);
  Rectangle(mazeBuffer, l, t, r, b);
  SelectObject(mazeBuffer, oldPen);
  DeleteObject(pen);
  SelectObject(mazeBuffer, oldBrush);
  DeleteObject(brush);

  // Inner walls, then the outer border: each edge flag is its wall flag shifted by four.
  DrawSides(cell & CELL_WALLS, 1, l, t, r, b);
  DrawSides((cell >> 4) & CELL_WALLS, 3, l, t, r, b);

  // Trail: a half-segment from each open side towards a marked neighbour to the centre.
  pen = CreatePen(PS_SOLID, 2, trailColor);
  oldPen = SelectObject(mazeBuffer, pen);
  if (cell & CELL_TRAIL) {
    if (!(cell & CELL_CLOSED_TOP) && IsMarked(x, y - 1)) DrawLine(cx, t, cx, cy);
    if (!(cell & CELL_CLOSED_BOTTOM) && IsMarked(x, y + 1)) DrawLine(cx, cy, cx, b);
    if (!(cell & CELL_CLOSED_RIGHT) && IsMarked(x + 1, y)) DrawLine(cx, cy, r, cy);
    if (!(cell & CELL_CLOSED_LEFT) && IsMarked(x - 1, y)) DrawLine(l, cy, cx, cy);
  }
  SelectObject(mazeBuffer, oldPen);
  DeleteObject(pen);

  // Entrance: a green square inset by 2 pixels.
  if (x == start.x && y == start.y) {
    brush = CreateSolidBrush(markerColor);
    pen = CreatePen(PS_SOLID, 1, markerColor);
    oldBrush = SelectObject(mazeBuffer, brush);
    oldPen = SelectObject(mazeBuffer, pen);
    Rectangle(mazeBuffer, l + 2, t + 2, r - 2, b - 2);
    SelectObject(mazeBuffer, oldPen);
    DeleteObject(pen);
    SelectObject(mazeBuffer, oldBrush);
    DeleteObject(brush);
  }

  // Exit: a green cross over the cell inset by 2 pixels.
  if (x == maze::exit.x && y == maze::exit.y) {
    pen = CreatePen(PS_SOLID, 2, markerColor);
    oldPen = SelectObject(mazeBuffer, pen);
    DrawLine(l + 2, t + 2, r - 2, b - 2);
    DrawLine(l + 2, b - 2, r - 2, t + 2);
    SelectObject(mazeBuffer, oldPen);
    DeleteObject(pen);
  }
}
