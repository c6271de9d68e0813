// Closing the program in every state, as the desktop's close button, SIGTERM and SIGINT do: the
// main window is destroyed, the settings are saved and the program ends with code 0, also when a
// box or a dialog is open and the game goes on running code after it closes.
#include <deque>

#include "app/app.h"
#include "game_fixture.h"
#include "maze/grid.h"
#include "resources/resource.h"

namespace {

constexpr int kBarTop = 26 + 294 - 26;

enum class State { Title, Game, Question, Won, TimedOut, About, Options };

struct CloseCase {
  const char* name;
  State state;
};

void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.name; }

class Close : public GameTest, public ::testing::WithParamInterface<CloseCase> {
 protected:
  // The screen point at the centre of a cell.
  static POINT Centre(GridPos cell) {
    float size = 228.0f / static_cast<float>(maze::grid.cols);
    return POINT{6 + static_cast<LONG>((static_cast<float>(cell.x) + 0.5f) * size),
                 kTop + 34 + static_cast<LONG>((static_cast<float>(cell.y) + 0.5f) * size)};
  }
  // Draws the trail from the entrance to the exit in one stroke.
  void Solve() {
    const struct {
      int dx, dy;
      WORD closed;
    } sides[] = {{0, -1, CELL_CLOSED_TOP}, {0, 1, CELL_CLOSED_BOTTOM}, {1, 0, CELL_CLOSED_RIGHT},
                 {-1, 0, CELL_CLOSED_LEFT}};
    std::vector<int> from(GRID_SIDE * GRID_SIDE, -1);
    std::deque<GridPos> queue{maze::start};
    from[maze::start.x * GRID_SIDE + maze::start.y] = maze::start.x * GRID_SIDE + maze::start.y;
    while (!queue.empty()) {
      GridPos p = queue.front();
      queue.pop_front();
      for (const auto& s : sides) {
        GridPos n{p.x + s.dx, p.y + s.dy};
        if ((maze::grid.cells[p.x * GRID_SIDE + p.y] & s.closed) || n.x < 0 || n.y < 0 ||
            n.x >= maze::grid.cols || n.y >= maze::grid.rows || from[n.x * GRID_SIDE + n.y] >= 0)
          continue;
        from[n.x * GRID_SIDE + n.y] = p.x * GRID_SIDE + p.y;
        queue.push_back(n);
      }
    }
    std::vector<GridPos> path;
    for (int at = maze::exit.x * GRID_SIDE + maze::exit.y;; at = from[at]) {
      path.insert(path.begin(), GridPos{at / GRID_SIDE, at % GRID_SIDE});
      if (at == from[at]) break;
    }
    POINT p = Centre(path.front());
    Program().Press(p.x, p.y);
    for (size_t i = 1; i < path.size(); ++i) {
      p = Centre(path[i]);
      Program().Move(p.x, p.y);
    }
  }
};

TEST_P(Close, SavesTheSettingsAndEndsWithCodeZero) {
  // Values of another type, which the save writes back as dwords; a count-down of 15 seconds.
  Start(HiveWith("hex:01,00,00,00", "hex:0c,00,00,00", "hex:01,00,00,00", "hex:00,00,00,00"));
  switch (GetParam().state) {
    case State::Title:
      break;
    case State::Game:
      Tap(120, kTop + 100);
      break;
    case State::Question:
      Tap(120, kTop + 100);
      Tap(30, kBarTop + 13);
      ASSERT_EQ(BoxText(), String(IDS_QUIT_GAME));
      break;
    case State::Won:
      Tap(120, kTop + 100);
      Solve();
      ASSERT_EQ(BoxText(), String(IDS_GAME_WON));
      break;
    case State::TimedOut:
      Tap(120, kTop + 100);
      Advance(16000);
      ASSERT_EQ(BoxText(), String(IDS_GAME_OVER));
      break;
    case State::About:
      Tap(100, kBarTop + 13);
      ASSERT_EQ(TopLevelWindows().size(), 2u) << "the About dialog is not open";
      break;
    case State::Options:
      Tap(30, kBarTop + 13);
      ASSERT_EQ(TopLevelWindows().size(), 2u) << "the Options sheet is not open";
      break;
  }

  Program().Close();
  EXPECT_TRUE(Program().Finished());
  EXPECT_EQ(Program().ExitCode(), 0);
  EXPECT_TRUE(TopLevelWindows().empty());
  EXPECT_EQ(HiveText(),
            HiveWith("dword:00000001", "dword:0000000c", "dword:00000001", "dword:00000000"));
}

INSTANTIATE_TEST_SUITE_P(
    EveryState, Close,
    ::testing::Values(CloseCase{"title", State::Title}, CloseCase{"game", State::Game},
                      CloseCase{"question", State::Question}, CloseCase{"won", State::Won},
                      CloseCase{"timed_out", State::TimedOut}, CloseCase{"about", State::About},
                      CloseCase{"options", State::Options}),
    [](const ::testing::TestParamInfo<CloseCase>& p) { return std::string(p.param.name); });

}  // namespace
