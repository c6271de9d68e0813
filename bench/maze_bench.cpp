// Benchmarks of the maze core, each compared with the copy of one whole screen; those that
// run at several maze sizes count the cells, so that the report shows how they grow.
#include <benchmark/benchmark.h>

#include <vector>

#include "anchors.h"
#include "maze/generator.h"
#include "maze/grid.h"
#include "maze/maze_window.h"
#include "maze/navigation.h"
#include "maze/render.h"
#include "maze_scene.h"

namespace {

WORD& Cell(GridPos p) { return maze::grid.cells[p.x * GRID_SIDE + p.y]; }

// The centre of cell (x, y) in maze window client pixels.
POINT CellCentre(LONG x, LONG y) {
  const float side = static_cast<float>(mazeSquare.right - mazeSquare.left) / maze::grid.cols;
  return POINT{mazeSquare.left + static_cast<LONG>((x + 0.5f) * side),
               mazeSquare.top + static_cast<LONG>((y + 0.5f) * side)};
}

// ResetGrid and GenerateMaze, as a new game sets the maze up; another seed every time.
void BM_GenerateMaze(benchmark::State& state) {
  zorvat::MazeDevice device;
  const int size = static_cast<int>(state.range(0));
  DWORD seed = 0;
  for (auto _ : state) device.Generate(size, seed++);
  state.counters["cells"] = size * size;
}

// The limit of BM_GenerateMaze: the same walk over a local grid, with no platform call.
void BM_GenerateLimit(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  uint32_t seed = 0;
  for (auto _ : state) {
    const zorvat::anchors::CarvedMaze maze = zorvat::anchors::CarveMaze(size, seed++);
    benchmark::DoNotOptimize(maze);
  }
  state.counters["cells"] = size * size;
}

void BM_PaintMaze(benchmark::State& state) {
  zorvat::MazeScene scene;
  const int size = static_cast<int>(state.range(0));
  scene.Generate(size, 1234);
  for (auto _ : state) PaintMaze();
  state.counters["cells"] = size * size;
}

// The limit of BM_PaintMaze and BM_RestartMaze: the same picture of the same maze written
// straight into a buffer of the maze window's size.
void BM_PaintLimit(benchmark::State& state) {
  zorvat::MazeScene scene;
  const int size = static_cast<int>(state.range(0));
  scene.Generate(size, 1234);
  std::vector<uint32_t> pixels(static_cast<size_t>(scene.Width()) * scene.Height());
  const zorvat::anchors::MazeView maze{&maze::grid, mazeSquare, maze::start, maze::exit};
  const zorvat::anchors::Picture picture{pixels, scene.Width()};
  for (auto _ : state) {
    zorvat::anchors::PaintMazePicture(maze, picture);
    benchmark::ClobberMemory();
  }
  state.counters["cells"] = size * size;
}

// A trail cell in the middle of the bottom row of the snake: fill, walls, border and two
// trail half-segments.
void BM_PaintCell(benchmark::State& state) {
  zorvat::MazeScene scene;
  scene.MakeSnake(25);
  for (int i = 1; i < 25; ++i) Cell(zorvat::SnakeCell(25, i)) |= CELL_TRAIL;
  scene.Paint();
  for (auto _ : state) PaintCell(12, 24);
}

// A tap at the far end of the snake's open bottom row runs the trail 24 cells. Taking the
// trail back off the grid between taps costs a few stores and paints nothing.
void BM_TapRunsARow(benchmark::State& state) {
  zorvat::MazeScene scene;
  scene.MakeSnake(25);
  scene.Paint();
  const POINT end = CellCentre(24, 24);
  auto takeBack = [] {
    for (int i = 1; i < 25; ++i) Cell(zorvat::SnakeCell(25, i)) &= ~CELL_TRAIL;
    maze::player = maze::start;
  };
  OnMazeTap(end.x, end.y);
  if (maze::player.x != 24) state.SkipWithError("the tap does not run the row");
  takeBack();
  for (auto _ : state) {
    OnMazeTap(end.x, end.y);
    takeBack();
  }
  scene.Window().update.Clear();
}

// A tap on the first trail cell of a trail of 101 cells along the snake walks back 100 cells.
void BM_CutBack100(benchmark::State& state) {
  zorvat::MazeScene scene;
  scene.MakeSnake(25);
  scene.Paint();
  const GridPos first = zorvat::SnakeCell(25, 1);
  const POINT tap = CellCentre(first.x, first.y);
  auto lay = [] {
    for (int i = 1; i <= 101; ++i) Cell(zorvat::SnakeCell(25, i)) |= CELL_TRAIL;
    maze::player = zorvat::SnakeCell(25, 101);
  };
  lay();
  OnMazeTap(tap.x, tap.y);
  if (maze::player.x != first.x || maze::player.y != first.y ||
      (Cell(zorvat::SnakeCell(25, 2)) & CELL_TRAIL))
    state.SkipWithError("the tap does not cut the trail back");
  for (auto _ : state) {
    lay();
    OnMazeTap(tap.x, tap.y);
  }
}

// The worst cut-back: a trail along the whole snake but its last cell, walked back by a tap on
// its first cell. Counts the cells walked.
void BM_CutBackWhole(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const int last = size * size - 2;
  zorvat::MazeScene scene;
  scene.MakeSnake(size);
  scene.Paint();
  const GridPos first = zorvat::SnakeCell(size, 1);
  const POINT tap = CellCentre(first.x, first.y);
  auto lay = [&] {
    for (int i = 1; i <= last; ++i) Cell(zorvat::SnakeCell(size, i)) |= CELL_TRAIL;
    maze::player = zorvat::SnakeCell(size, last);
  };
  lay();
  OnMazeTap(tap.x, tap.y);
  if (maze::player.x != first.x || maze::player.y != first.y ||
      (Cell(zorvat::SnakeCell(size, 2)) & CELL_TRAIL))
    state.SkipWithError("the tap does not cut the trail back");
  for (auto _ : state) {
    lay();
    OnMazeTap(tap.x, tap.y);
  }
  state.counters["cells"] = last - 1;
}

void BM_RestartMaze(benchmark::State& state) {
  zorvat::MazeScene scene;
  scene.Generate(static_cast<int>(state.range(0)), 1234);
  scene.Paint();
  for (auto _ : state) RestartMaze();
}

// The game plays 10 to 25 cells a side; the store holds up to 50, the sizes of the series.
void Sizes(benchmark::internal::Benchmark* b) {
  for (int size : {10, 20, 25, 30, 40, 50}) b->Arg(size);
}

BENCHMARK(BM_GenerateMaze)->Apply(Sizes);
BENCHMARK(BM_GenerateLimit)->Apply(Sizes);
BENCHMARK(BM_PaintMaze)->Apply(Sizes);
BENCHMARK(BM_PaintLimit)->Apply(Sizes);
BENCHMARK(BM_PaintCell);
BENCHMARK(BM_TapRunsARow);
BENCHMARK(BM_CutBack100);
BENCHMARK(BM_CutBackWhole)->Apply(Sizes);
BENCHMARK(BM_RestartMaze)->Arg(25);

}  // namespace
