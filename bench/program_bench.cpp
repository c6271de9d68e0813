// The whole program on the headless device, measured from the input event entering the device
// to the frame presented: the game's own start-up on this thread, then each event pushed into
// the backend and the device's message loop run until it has nothing left to do, which ends by
// presenting what changed. Window procedures, painting, the compositor and the backend are the
// real ones; only the clock is the headless device's, and it moves only when told.
#include <benchmark/benchmark.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/app.h"
#include "device/device.h"
#include "device/headless/headless_backend.h"
#include "maze/grid.h"
#include "maze/maze_window.h"
#include "maze/navigation.h"
#include "maze_scene.h"
#include "resource/program_module.h"
#include "user/messaging.h"

namespace {

WORD& Cell(GridPos p) { return maze::grid.cells[p.x * GRID_SIDE + p.y]; }

class RunningProgram {
 public:
  // The program as it starts on a device whose settings ask for mazes of `size` cells a side,
  // showing its title screen.
  explicit RunningProgram(int size)
      : dir_(std::filesystem::temp_directory_path() /
             ("zorvat-bench-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir_);
    const std::filesystem::path hive = dir_ / "registry.reg";
    char text[256];
    std::snprintf(text, sizeof text,
                  "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\VORKAL\\Zorvat]\n"
                  "\"EnableSound\"=dword:00000000\n\"Size\"=dword:%08x\n"
                  "\"TimerMode\"=dword:00000000\n\"TimerLimit\"=dword:00000000\n",
                  static_cast<unsigned>(size));
    std::ofstream(hive) << text;
    ::setenv("ZORVAT_HIVE", hive.c_str(), 1);
    auto backend = std::make_unique<ce::HeadlessBackend>();
    backend_ = backend.get();
    device_ = std::make_unique<ce::Device>(std::move(backend));
    backend_->SetMilliseconds(1234);  // the tick count that seeds the maze
    ok_ = InitInstance(ce::resource::RegisterProgramModule()) != 0;
    ce::user::PumpUntilIdle();
  }
  ~RunningProgram() {
    device_.reset();
    std::filesystem::remove_all(dir_);
  }

  bool Ok() const { return ok_; }
  ce::HeadlessBackend& Backend() { return *backend_; }

  void Press(POINT p) { Input({ce::InputEvent::Kind::StylusDown, p.x, p.y}); }
  void Move(POINT p) { Input({ce::InputEvent::Kind::StylusMove, p.x, p.y}); }
  void Release(POINT p) { Input({ce::InputEvent::Kind::StylusUp, p.x, p.y}); }
  // Lets time pass to `ms` milliseconds later; what falls due runs.
  void Advance(uint64_t ms) {
    backend_->Advance(ms);
    ce::user::PumpUntilIdle();
  }

  // Starts a game, as a tap on the title screen does.
  void StartGame() {
    Press(POINT{120, 200});
    Release(POINT{120, 200});
  }

  // The centre of cell (x, y) of the maze on the screen: the maze window lies below the
  // navigation bar.
  static POINT OnScreen(GridPos cell) {
    const float side = static_cast<float>(mazeSquare.right - mazeSquare.left) / maze::grid.cols;
    return POINT{mazeSquare.left + static_cast<LONG>((cell.x + 0.5f) * side),
                 kNavigationBar + mazeSquare.top + static_cast<LONG>((cell.y + 0.5f) * side)};
  }

 private:
  static constexpr int kNavigationBar = 26;

  void Input(const ce::InputEvent& event) {
    backend_->Push(event);
    ce::user::PumpUntilIdle();
  }

  std::filesystem::path dir_;
  ce::HeadlessBackend* backend_ = nullptr;
  std::unique_ptr<ce::Device> device_;
  bool ok_ = false;
};

// A neighbour of `from` through an open side other than `not`; `from` itself if none.
GridPos OpenNeighbour(GridPos from, GridPos not_) {
  const WORD cell = Cell(from);
  const struct {
    WORD closed;
    int dx, dy;
  } sides[] = {{CELL_CLOSED_TOP, 0, -1},
               {CELL_CLOSED_BOTTOM, 0, 1},
               {CELL_CLOSED_RIGHT, 1, 0},
               {CELL_CLOSED_LEFT, -1, 0}};
  for (const auto& s : sides) {
    const GridPos to{from.x + s.dx, from.y + s.dy};
    if ((cell & s.closed) == 0 && to.y >= 0 && to.y < maze::grid.rows &&
        !(to.x == not_.x && to.y == not_.y))
      return to;
  }
  return from;
}

bool At(GridPos p) { return maze::player.x == p.x && maze::player.y == p.y; }

// One drag step of one cell on a 25 x 25 maze, forward and back in turn: the stylus moves into
// the next cell of the path from the entrance and then back again.
void BM_DragStep(benchmark::State& state) {
  RunningProgram program(25);
  program.StartGame();
  const GridPos start = maze::start;
  const GridPos first = OpenNeighbour(start, start);
  const GridPos second = OpenNeighbour(first, start);
  program.Press(RunningProgram::OnScreen(start));
  program.Move(RunningProgram::OnScreen(first));
  program.Move(RunningProgram::OnScreen(second));
  if (!program.Ok() || !At(second)) state.SkipWithError("the drag does not step the trail");
  program.Move(RunningProgram::OnScreen(first));
  const POINT there = RunningProgram::OnScreen(second), back = RunningProgram::OnScreen(first);
  program.Backend().ClearPresented();
  bool forward = true;
  for (auto _ : state) {
    program.Move(forward ? there : back);
    forward = !forward;
  }
  // Each step shows the maze square and nothing else.
  const auto& presented = program.Backend().Presented();
  if (presented.size() != static_cast<size_t>(state.iterations()) ||
      presented.back().right - presented.back().left != mazeSquare.right - mazeSquare.left)
    state.SkipWithError("a drag step does not present the maze square alone");
}

// A tap that runs the trail along the whole bottom row of a 25 x 25 snake (24 cells), pressed
// and released; between taps the trail is taken back off the grid, which paints nothing.
void BM_TapRunsARowShown(benchmark::State& state) {
  RunningProgram program(25);
  program.StartGame();
  zorvat::MazeDevice::MakeSnake(25);
  RestartMaze();
  const POINT end = RunningProgram::OnScreen(GridPos{24, 24});
  auto takeBack = [] {
    for (int x = 1; x < 25; ++x) Cell(GridPos{x, 24}) &= ~CELL_TRAIL;
    maze::player = maze::start;
  };
  program.Press(end);
  program.Release(end);
  if (!program.Ok() || maze::player.x != 24) state.SkipWithError("the tap does not run the row");
  takeBack();
  for (auto _ : state) {
    program.Press(end);
    program.Release(end);
    takeBack();
  }
}

// The title screen's blink: its timer falls due, the whole picture is drawn again and shown.
void BM_TitleBlink(benchmark::State& state) {
  RunningProgram program(25);
  if (!program.Ok()) state.SkipWithError("the program does not start");
  program.Backend().ClearPresented();
  for (auto _ : state) program.Advance(1500);
  if (program.Backend().Presented().size() < static_cast<size_t>(state.iterations()))
    state.SkipWithError("a blink does not present a frame");
}

BENCHMARK(BM_DragStep);
BENCHMARK(BM_TapRunsARowShown);
BENCHMARK(BM_TitleBlink);

}  // namespace
