// The limits of the maze core's own work: the walk that carves a maze and the picture of a maze,
// each written as tightly as plain C++ allows, with no platform call and no global. They make
// the same maze and the same pixels as GenerateMaze and PaintMaze (the tests say so), so the
// benchmarks can tell how far the game's code over the device stands from the work itself.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "maze/grid.h"

namespace zorvat::anchors {

// A maze carved by CarveMaze: size x size cells, with the flags of the grid's cells.
struct CarvedMaze {
  int size = 0;
  int startX = 0;  // the entrance's column, in the bottom row
  int exitX = 0;   // the exit's column, in the top row
  // Column by column as in the grid's store, but with a stride of `size` and one spare column
  // on either side, which the walk may read past the border and never writes.
  std::array<uint16_t, (GRID_SIDE + 2) * GRID_SIDE> cells;

  uint16_t Cell(int x, int y) const { return cells[static_cast<size_t>((x + 1) * size + y)]; }
};

// The walk of GenerateMaze over a freshly set-up size x size area (1 <= size <= GRID_SIDE),
// with the platform runtime's generator seeded with `seed`: the same draws in the same order,
// each used in the same way, so the same maze.
CarvedMaze CarveMaze(int size, uint32_t seed);

// The maze in play as the renderer reads it.
struct MazeView {
  const MazeGrid* grid;
  RECT square;  // mazeSquare
  GridPos start;
  GridPos exit;
};

// A picture of 32-bit pixels (0x00RRGGBB), `width` pixels a row, rows top-down.
struct Picture {
  std::span<uint32_t> pixels;
  int width;
};

// Paints what PaintMaze paints into the picture: the square's outline and fill, then every cell
// with its fill, inner walls, outer border, trail half-segments and markers, the same pixels
// in the same order of overwriting. The square with its 3-pixel border must lie inside the
// picture (one pixel from its sides at least), and its cells be 4 pixels wide or more, as
// every size of the store gives in the maze window.
void PaintMazePicture(const MazeView& maze, const Picture& picture);

}  // namespace zorvat::anchors
