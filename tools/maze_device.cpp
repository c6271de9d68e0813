#include "maze/generator.h"
#include "maze/grid.h"
#include "maze_scene.h"

namespace zorvat {

GridPos SnakeCell(int size, int i) {
  const int fromBottom = i / size;
  const int along = i % size;
  // Even rows counted from the bottom run to the right, odd rows to the left.
  return GridPos{fromBottom % 2 == 0 ? along : size - 1 - along, size - 1 - fromBottom};
}

MazeDevice::MazeDevice() {
  auto backend = std::make_unique<ce::HeadlessBackend>();
  clock_ = backend.get();
  device_ = std::make_unique<ce::Device>(std::move(backend));
}

MazeDevice::~MazeDevice() = default;

void MazeDevice::Generate(int size, DWORD seed) {
  clock_->SetMilliseconds(seed);
  ResetGrid(size, size);
  GenerateMaze();
}

void MazeDevice::MakeSnake(int size) {
  auto cell = [](GridPos p) -> WORD& { return maze::grid.cells[p.x * GRID_SIDE + p.y]; };
  ResetGrid(size, size);
  for (int i = 0; i + 1 < size * size; ++i) {
    const GridPos a = SnakeCell(size, i);
    const GridPos b = SnakeCell(size, i + 1);
    if (b.y < a.y) {
      cell(a) &= static_cast<WORD>(~CELL_WALL_TOP);
      cell(b) &= static_cast<WORD>(~CELL_WALL_BOTTOM);
    } else if (b.x > a.x) {
      cell(a) &= static_cast<WORD>(~CELL_WALL_RIGHT);
      cell(b) &= static_cast<WORD>(~CELL_WALL_LEFT);
    } else {
      cell(a) &= static_cast<WORD>(~CELL_WALL_LEFT);
      cell(b) &= static_cast<WORD>(~CELL_WALL_RIGHT);
    }
  }
  maze::start = SnakeCell(size, 0);
  maze::exit = SnakeCell(size, size * size - 1);
  maze::player = maze::start;
  cell(maze::start) |= CELL_START;
  cell(maze::start) &= static_cast<WORD>(~CELL_CLOSED_BOTTOM);
  cell(maze::exit) |= CELL_EXIT;
  cell(maze::exit) &= static_cast<WORD>(~CELL_CLOSED_TOP);
}

}  // namespace zorvat
