// Benchmarks of the maze core, each compared with the copy of one whole screen.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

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

// The floor: copying one 240 x 320 screen of 32-bit pixels. Both screens start on a page: on
// some processors a copy whose destination lies a few bytes past the source modulo 4096 (as two
// heap blocks allocated one after the other can) runs many times slower.
struct alignas(4096) Screen {
  uint32_t pixels[240 * 320];
};

void BM_ScreenCopy(benchmark::State& state) {
  auto from = std::make_unique<Screen>(), to = std::make_unique<Screen>();
  std::fill(std::begin(from->pixels), std::end(from->pixels), 0x00808080u);
  for (auto _ : state) {
    std::memcpy(to->pixels, from->pixels, sizeof from->pixels);
    benchmark::DoNotOptimize(to->pixels);
    benchmark::ClobberMemory();
  }
}

// ResetGrid and GenerateMaze, as a new game sets the maze up; another seed every time.
void BM_GenerateMaze(benchmark::State& state) {
  zorvat::MazeDevice device;
  const int size = static_cast<int>(state.range(0));
  DWORD seed = 0;
  for (auto _ : state) device.Generate(size, seed++);
}

void BM_PaintMaze(benchmark::State& state) {
  zorvat::MazeScene scene;
  scene.Generate(static_cast<int>(state.range(0)), 1234);
  for (auto _ : state) PaintMaze();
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

void BM_RestartMaze(benchmark::State& state) {
  zorvat::MazeScene scene;
  scene.Generate(static_cast<int>(state.range(0)), 1234);
  scene.Paint();
  for (auto _ : state) RestartMaze();
}

BENCHMARK(BM_ScreenCopy);
BENCHMARK(BM_GenerateMaze)->Arg(10)->Arg(25);
BENCHMARK(BM_PaintMaze)->Arg(25);
BENCHMARK(BM_PaintCell);
BENCHMARK(BM_TapRunsARow);
BENCHMARK(BM_CutBack100);
BENCHMARK(BM_RestartMaze)->Arg(25);

// Shows the usual table and, at the end, the median of every benchmark and its ratio to the
// median of BM_ScreenCopy.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      if (!median && !single) continue;
      const double ns =
          run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
      std::string name = run.run_name.str();
      if (medians_.count(name) == 0) names_.push_back(name);
      medians_[name] = ns;
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    auto floor = medians_.find("BM_ScreenCopy");
    std::printf("\n%-28s %14s %10s\n", "benchmark", "median (ns)", "x floor");
    for (const std::string& name : names_) {
      const double ns = medians_[name];
      if (floor != medians_.end() && floor->second > 0)
        std::printf("%-28s %14.1f %10.2f\n", name.c_str(), ns, ns / floor->second);
      else
        std::printf("%-28s %14.1f %10s\n", name.c_str(), ns, "-");
    }
  }

 private:
  std::vector<std::string> names_;  // in the order run
  std::map<std::string, double> medians_;
};

}  // namespace

int main(int argc, char** argv) {
  // Nine repetitions reported as aggregates unless told otherwise, so that there is a median.
  std::vector<char*> args(argv, argv + argc);
  std::string repetitions = "--benchmark_repetitions=9";
  std::string aggregates = "--benchmark_report_aggregates_only=true";
  bool toldRepetitions = false;
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0) toldRepetitions = true;
  if (!toldRepetitions) {
    args.insert(args.begin() + 1, aggregates.data());
    args.insert(args.begin() + 1, repetitions.data());
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
