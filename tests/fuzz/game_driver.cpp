#include "game_driver.h"

#include <cstdio>
#include <fstream>
#include <vector>

#include "app/app.h"
#include "device/device.h"
#include "resource/module_table.h"
#include "resource/program_module.h"
#include "shell/nav_bar.h"
#include "user/message_box.h"

namespace zorvat_fuzz {

namespace {

using maze::grid;

WORD Cell(LONG x, LONG y) { return grid.cells[x * GRID_SIDE + y]; }

std::string At(const char* what, LONG x, LONG y) {
  return std::string(what) + " at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

struct Side {
  int dx, dy;
  WORD closed;
};
constexpr Side kSides[] = {{0, -1, CELL_CLOSED_TOP},
                           {0, 1, CELL_CLOSED_BOTTOM},
                           {1, 0, CELL_CLOSED_RIGHT},
                           {-1, 0, CELL_CLOSED_LEFT}};

bool Inside(LONG x, LONG y) { return x >= 0 && y >= 0 && x < grid.cols && y < grid.rows; }

// The neighbours of a cell through its open sides, inside the area.
std::vector<GridPos> OpenNeighbours(GridPos p) {
  std::vector<GridPos> out;
  for (const Side& s : kSides) {
    GridPos n{p.x + s.dx, p.y + s.dy};
    if (!(Cell(p.x, p.y) & s.closed) && Inside(n.x, n.y)) out.push_back(n);
  }
  return out;
}

bool Same(GridPos a, GridPos b) { return a.x == b.x && a.y == b.y; }

// A new maze: paired walls, the border closed but for the two openings, the marks in place,
// and a spanning tree of the cells.
std::string CheckGenerated() {
  const LONG cols = grid.cols, rows = grid.rows;
  if (cols < 10 || cols > 25 || rows != cols) return "an area of " + std::to_string(cols);
  if (maze::start.y != rows - 1 || maze::start.x < 0 || maze::start.x >= cols)
    return At("entrance", maze::start.x, maze::start.y);
  if (maze::exit.y != 0 || maze::exit.x < 0 || maze::exit.x >= cols)
    return At("exit", maze::exit.x, maze::exit.y);
  LONG open = 0;
  for (LONG x = 0; x < cols; ++x)
    for (LONG y = 0; y < rows; ++y) {
      const WORD c = Cell(x, y);
      if (x + 1 < cols && ((c & CELL_WALL_RIGHT) != 0) != ((Cell(x + 1, y) & CELL_WALL_LEFT) != 0))
        return At("unpaired wall", x, y);
      if (y + 1 < rows && ((c & CELL_WALL_BOTTOM) != 0) != ((Cell(x, y + 1) & CELL_WALL_TOP) != 0))
        return At("unpaired wall", x, y);
      const bool entrance = Same({x, y}, maze::start), exitCell = Same({x, y}, maze::exit);
      if (y == 0 && (c & CELL_CLOSED_TOP) != (exitCell ? 0 : CELL_CLOSED_TOP))
        return At("top border", x, y);
      if (y == rows - 1 && (c & CELL_CLOSED_BOTTOM) != (entrance ? 0 : CELL_CLOSED_BOTTOM))
        return At("bottom border", x, y);
      if (x == 0 && (c & CELL_CLOSED_LEFT) != CELL_CLOSED_LEFT) return At("left border", x, y);
      if (x == cols - 1 && (c & CELL_CLOSED_RIGHT) != CELL_CLOSED_RIGHT)
        return At("right border", x, y);
      if (((c & CELL_START) != 0) != entrance || ((c & CELL_EXIT) != 0) != exitCell)
        return At("marks", x, y);
      if (x + 1 < cols && !(c & CELL_CLOSED_RIGHT)) ++open;
      if (y + 1 < rows && !(c & CELL_CLOSED_BOTTOM)) ++open;
    }
  if (open != cols * rows - 1) return std::to_string(open) + " open inner sides";
  std::vector<bool> seen(static_cast<size_t>(cols * rows));
  std::vector<GridPos> pending{maze::start};
  seen[static_cast<size_t>(maze::start.x * rows + maze::start.y)] = true;
  LONG reached = 1;
  while (!pending.empty()) {
    GridPos p = pending.back();
    pending.pop_back();
    for (GridPos n : OpenNeighbours(p)) {
      size_t i = static_cast<size_t>(n.x * rows + n.y);
      if (seen[i]) continue;
      seen[i] = true;
      ++reached;
      pending.push_back(n);
    }
  }
  if (reached != cols * rows) return std::to_string(reached) + " cells reached";
  return {};
}

// The trail: one simple path through open sides that ends at the player and starts on the
// entrance or next to it; no trail at all while the player stands on the entrance.
std::string CheckTrail() {
  const LONG cols = grid.cols, rows = grid.rows;
  const GridPos player = maze::player;
  if (!Inside(player.x, player.y)) return At("player", player.x, player.y);
  std::vector<GridPos> trail;
  for (LONG x = 0; x < cols; ++x)
    for (LONG y = 0; y < rows; ++y)
      if (Cell(x, y) & CELL_TRAIL) trail.push_back({x, y});
  if (trail.empty())
    return Same(player, maze::start) ? std::string() : At("no trail, player", player.x, player.y);
  if (!(Cell(player.x, player.y) & CELL_TRAIL)) return At("player off the trail", player.x, player.y);

  // Degrees along the trail, and the ends.
  std::vector<GridPos> ends;
  for (GridPos t : trail) {
    int degree = 0;
    for (GridPos n : OpenNeighbours(t)) degree += (Cell(n.x, n.y) & CELL_TRAIL) ? 1 : 0;
    if (degree > 2) return At("trail branches", t.x, t.y);
    if (degree < 2) ends.push_back(t);
  }
  // Connected: every trail cell is reached from the player along the trail.
  std::vector<bool> seen(static_cast<size_t>(cols * rows));
  std::vector<GridPos> pending{player};
  seen[static_cast<size_t>(player.x * rows + player.y)] = true;
  size_t reached = 1;
  while (!pending.empty()) {
    GridPos p = pending.back();
    pending.pop_back();
    for (GridPos n : OpenNeighbours(p)) {
      size_t i = static_cast<size_t>(n.x * rows + n.y);
      if (seen[i] || !(Cell(n.x, n.y) & CELL_TRAIL)) continue;
      seen[i] = true;
      ++reached;
      pending.push_back(n);
    }
  }
  if (reached != trail.size()) return "the trail falls apart";
  // In a tree, a connected set of degree at most two is a path; it has two ends (one for a
  // single cell), the player being one of them.
  if (trail.size() > 1 && ends.size() != 2) return "the trail has no two ends";
  GridPos first = ends.front();
  if (trail.size() > 1) {
    if (!Same(ends[0], player) && !Same(ends[1], player))
      return At("player inside the trail", player.x, player.y);
    first = Same(ends[0], player) ? ends[1] : ends[0];
  }
  if (Same(first, maze::start)) return {};
  for (GridPos n : OpenNeighbours(first))
    if (Same(n, maze::start)) return {};
  return At("trail starts away from the entrance", first.x, first.y);
}

}  // namespace

std::string MazeWatch::Check() {
  if (mazeWindow == nullptr || !IsWindow(mazeWindow)) {
    game_ = nullptr;
    return {};
  }
  if (mazeWindow != game_) {
    game_ = mazeWindow;
    ++games_;
    if (std::string wrong = CheckGenerated(); !wrong.empty()) return "new maze: " + wrong;
    cols_ = grid.cols;
    rows_ = grid.rows;
    start_ = maze::start;
    exit_ = maze::exit;
    generated_.fill(0);
    for (LONG x = 0; x < cols_; ++x)
      for (LONG y = 0; y < rows_; ++y)
        generated_[x * GRID_SIDE + y] = Cell(x, y) & static_cast<WORD>(~CELL_TRAIL);
  }
  if (grid.cols != cols_ || grid.rows != rows_ || !Same(maze::start, start_) ||
      !Same(maze::exit, exit_))
    return "the maze's size, entrance or exit changed";
  for (LONG x = 0; x < cols_; ++x)
    for (LONG y = 0; y < rows_; ++y)
      if ((Cell(x, y) & static_cast<WORD>(~CELL_TRAIL)) != generated_[x * GRID_SIDE + y])
        return At("walls or marks changed", x, y);
  return CheckTrail();
}

GameDriver::GameDriver(const std::filesystem::path& hive, const Settings& s) {
  char text[512];
  std::snprintf(text, sizeof text,
                "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\VORKAL\\Zorvat]\n"
                "\"EnableSound\"=dword:%08x\n\"Size\"=dword:%08x\n\"TimerMode\"=dword:%08x\n"
                "\"TimerLimit\"=dword:%08x\n",
                s.enableSound, s.size, s.timerMode, s.timerLimit);
  std::ofstream(hive) << text;
  program_ = std::make_unique<ce::HeadlessProgram>(
      [] {
        wchar_t commandLine[] = L"";
        return WinMain(ce::Device::Current().Modules().ProgramInstance(), nullptr, commandLine,
                       SW_SHOW);
      },
      [](ce::Device&, ce::HeadlessBackend&) { ce::resource::RegisterProgramModule(); });
}

GameDriver::~GameDriver() = default;

std::string GameDriver::Apply(const Event& e) {
  ce::HeadlessProgram& p = *program_;
  if (p.Finished()) return "the program ended";
  // Over the maze square and a little around it; anywhere for TapAnywhere.
  const int mx = e.a * 240 / 256;
  const int my = 26 + 28 + e.b * 240 / 256;
  const int sx = e.a * 240 / 256;
  const int sy = e.b * 320 / 256;
  switch (e.kind % Event::kKinds) {
    case Event::Press:
      if (pressed_) p.Release(mx, my);
      p.Press(mx, my);
      pressed_ = true;
      break;
    case Event::Move:
      if (pressed_) p.Move(mx, my);
      break;
    case Event::Release:
      if (pressed_) p.Release(mx, my);
      pressed_ = false;
      break;
    case Event::Tap:
      if (pressed_) p.Release(mx, my);
      pressed_ = false;
      p.Tap(mx, my);
      break;
    case Event::Wait:
      p.Advance(static_cast<uint64_t>(e.a) * 8);
      break;
    case Event::Focus:
      if (focused_)
        p.FocusLost();
      else
        p.FocusGained();
      focused_ = !focused_;
      break;
    case Event::Answer: {
      if (pressed_) p.Release(mx, my);
      pressed_ = false;
      auto boxes = ce::user::OpenMessageBoxes();
      std::optional<RECT> button;
      if (!boxes.empty())
        button = ce::user::MessageBoxButton(boxes.back().box, (e.a & 1) ? IDCANCEL : IDOK);
      if (!boxes.empty() && !button) button = ce::user::MessageBoxButton(boxes.back().box, IDOK);
      RECT r = button ? *button : ce::shell::NavBar::OkButton();
      p.Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
      break;
    }
    case Event::TapAnywhere:
      if (pressed_) p.Release(sx, sy);
      pressed_ = false;
      p.Tap(sx, sy);
      break;
  }
  return watch_.Check();
}

}  // namespace zorvat_fuzz
