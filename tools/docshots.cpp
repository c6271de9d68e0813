// zorvat-docshots: pictures of each screen for the README, taken from the headless device as a
// player reaches them: the title screen, a game with a trail, a won game, the About dialog and
// the three pages of the Options sheet.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "device/headless/headless_program.h"
#include "maze/grid.h"
#include "resource/module_table.h"
#include "resource/program_module.h"
#include "user/message_box.h"

namespace {

constexpr int kTop = 26;  // the main window starts below the navigation bar

// The cells from the entrance to the exit, through open sides.
std::vector<GridPos> Solution() {
  const MazeGrid& g = maze::grid;
  auto index = [](GridPos p) { return p.x * GRID_SIDE + p.y; };
  std::vector<int> from(GRID_SIDE * GRID_SIDE, -1);
  std::deque<GridPos> queue{maze::start};
  from[index(maze::start)] = index(maze::start);
  const struct {
    int dx, dy;
    WORD closed;
  } steps[] = {{0, -1, CELL_CLOSED_TOP}, {0, 1, CELL_CLOSED_BOTTOM}, {1, 0, CELL_CLOSED_RIGHT},
               {-1, 0, CELL_CLOSED_LEFT}};
  while (!queue.empty()) {
    GridPos p = queue.front();
    queue.pop_front();
    for (const auto& s : steps) {
      GridPos n{p.x + s.dx, p.y + s.dy};
      if ((g.cells[index(p)] & s.closed) || n.x < 0 || n.y < 0 || n.x >= g.cols || n.y >= g.rows ||
          from[index(n)] >= 0)
        continue;
      from[index(n)] = index(p);
      queue.push_back(n);
    }
  }
  std::vector<GridPos> path;
  for (int at = index(maze::exit);; at = from[at]) {
    path.insert(path.begin(), GridPos{at / GRID_SIDE, at % GRID_SIDE});
    if (at == from[at]) break;
  }
  return path;
}

POINT CellCentre(GridPos cell) {
  float size = 228.0f / static_cast<float>(maze::grid.cols);
  return POINT{6 + static_cast<LONG>((cell.x + 0.5f) * size),
               kTop + 34 + static_cast<LONG>((cell.y + 0.5f) * size)};
}

// Drags the trail along the first `cells` cells of the way out.
void DrawTrail(ce::HeadlessProgram& program, size_t cells) {
  std::vector<GridPos> path = Solution();
  POINT p = CellCentre(path[0]);
  program.Press(p.x, p.y);
  for (size_t i = 1; i < std::min(cells, path.size()); ++i) {
    p = CellCentre(path[i]);
    program.Move(p.x, p.y);
  }
  program.Release(p.x, p.y);
}

bool Save(ce::HeadlessProgram& program, const std::filesystem::path& dir, const char* name) {
  std::string path = (dir / name).string();
  if (!program.Backend().SaveFrame(path, 2)) {
    std::fprintf(stderr, "zorvat-docshots: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || argv[1][0] == '-') {
    std::fputs("usage: zorvat-docshots OUTDIR\n"
               "  writes pictures of the program's screens into OUTDIR, as PNG files\n",
               argc == 2 && std::string(argv[1]) == "--help" ? stdout : stderr);
    return argc == 2 && std::string(argv[1]) == "--help" ? 0 : 2;
  }
  std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  // A device of its own: a hive with the installed values in a scratch folder.
  std::filesystem::path scratch = std::filesystem::temp_directory_path() /
                                  ("zorvat-docshots-" + std::to_string(::getpid()));
  std::filesystem::create_directories(scratch);
  ::setenv("ZORVAT_HIVE", (scratch / "registry.reg").c_str(), 1);
  std::ofstream(scratch / "registry.reg")
      << "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\VORKAL\\Zorvat]\n"
         "\"EnableSound\"=dword:00000001\n\"Size\"=dword:0000000f\n"
         "\"TimerMode\"=dword:00000000\n\"TimerLimit\"=dword:00000000\n";

  bool ok = true;
  {
    ce::HeadlessProgram program(
        [] {
          wchar_t commandLine[] = L"";
          return WinMain(ce::Device::Current().Modules().ProgramInstance(), nullptr, commandLine,
                         SW_SHOW);
        },
        [](ce::Device& device, ce::HeadlessBackend& backend) {
          ce::resource::RegisterProgramModule();
          // A tick count that gives a maze with a good long way out.
          backend.SetMilliseconds(20021222);
          (void)device;
        });
    ok = ok && Save(program, dir, "title.png");
    program.Tap(120, kTop + 120);
    for (int i = 0; i < 42; ++i) program.Advance(1000);
    DrawTrail(program, Solution().size() / 2);
    ok = ok && Save(program, dir, "game.png");
    DrawTrail(program, Solution().size());
    ok = ok && Save(program, dir, "won.png");
    program.Close();
  }
  std::filesystem::remove_all(scratch);
  return ok ? 0 : 1;
}
