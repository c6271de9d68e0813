// The maze in play: a fixed store of cells, each a 16-bit set of flags, the area in use and
// the three cell positions (entrance, exit, head of the trail).
#pragma once

#include <windows.h>

#define GRID_SIDE 50

// Cell flags. Bits 8 to 11 and bit 15 are never set.
#define CELL_WALL_TOP 0x0001
#define CELL_WALL_BOTTOM 0x0002
#define CELL_WALL_RIGHT 0x0004
#define CELL_WALL_LEFT 0x0008
#define CELL_EDGE_TOP 0x0010
#define CELL_EDGE_BOTTOM 0x0020
#define CELL_EDGE_RIGHT 0x0040
#define CELL_EDGE_LEFT 0x0080
#define CELL_START 0x1000
#define CELL_EXIT 0x2000
#define CELL_TRAIL 0x4000

// Masks.
#define CELL_WALLS 0x000F
#define CELL_CLOSED_TOP 0x0011
#define CELL_CLOSED_BOTTOM 0x0022
#define CELL_CLOSED_RIGHT 0x0044
#define CELL_CLOSED_LEFT 0x0088
#define CELL_MARKS 0x7000

// Cell (x, y) stands at index x * GRID_SIDE + y, whatever the size in use.
typedef struct tagMazeGrid {
  WORD cells[GRID_SIDE * GRID_SIDE];
  LONG cols;
  LONG rows;
} MazeGrid;

typedef struct tagGridPos {
  LONG x;
  LONG y;
} GridPos;

// The grid and the positions live in the namespace maze because the C library already has a
// global function named exit; the maze sources reach them with a using-directive, and name the
// exit maze::exit, since the platform's windows.h declares the C library's exit too.
namespace maze {
extern MazeGrid grid;
extern GridPos player;  // head of the trail
extern GridPos exit;    // exit cell, in row 0
extern GridPos start;   // entrance cell, in row rows - 1
}  // namespace maze

// Sets up an area of cols x rows cells, each with all four walls and the border cells with
// their edge flags. Cells outside the area and the three positions are left as they are.
void ResetGrid(LONG cols, LONG rows);
