// Helpers of the maze tests: cells by position, the store outside the area, the invariants of
// a generated maze and a text picture of the walls.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "maze/grid.h"

namespace maze_test {

inline WORD& Cell(LONG x, LONG y) { return maze::grid.cells[x * GRID_SIDE + y]; }

// What the tests put into every cell of the store outside the area: every mark and all four
// walls, so that a cell read by mistake looks unvisited to the generator and marked to the
// renderer and the navigation.
inline constexpr WORD kOutside = CELL_MARKS | CELL_WALLS;

// Fills every cell of the store outside the area cols x rows.
void FillOutside(LONG cols, LONG rows, WORD value = kOutside);
// Whether every cell outside the area cols x rows still holds value.
testing::AssertionResult OutsideHolds(LONG cols, LONG rows, WORD value = kOutside);

// Invariants 1 to 5 of a maze in play: paired walls, a spanning tree of open inner sides, the
// border closed but for the entrance's bottom and the exit's top, no edge flag inside, one
// entrance in the bottom row and one exit in the top row at start and exit, player inside.
testing::AssertionResult IsPerfectMaze();

// The walls of the area as text: "+--+" rows for the horizontal sides, "|" for the vertical
// ones, S and E in the entrance and exit cells, * in a trail cell.
std::string MazeArt();

}  // namespace maze_test
