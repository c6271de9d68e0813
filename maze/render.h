// Painting the grid into the maze window's off-screen picture.
#pragma once

#include <windows.h>

// The outline of mazeSquare and every cell, row by row from the top.
void PaintMaze(void);
// One cell: fill, inner walls, outer border, trail, entrance and exit markers.
void PaintCell(LONG x, LONG y);
