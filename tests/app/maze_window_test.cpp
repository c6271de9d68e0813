// A whole game: the maze screen, the clock, winning, running out of time.

#include "app/app.h"
#include "app/bar.h"
#include "device/device.h"
#include "gdi/inspect.h"
#include "game_fixture.h"
#include "maze/grid.h"
#include "maze/maze_window.h"
#include "resource/module_table.h"
#include "resources/resource.h"
#include "tools/way_out.h"

namespace {

class Game : public GameTest {
 protected:
  void Play(const std::string& hive = kInstalledHive, StartOptions options = StartOptions()) {
    Start(hive, options);
    Tap(120, kTop + 100);
    ASSERT_TRUE(IsWindow(mazeWindow));
  }

  // The digit shown at a place of the screen, read by its pixels; -1 for none.
  int DigitAt(int x, int y) {
    if (!digits_) {
      HBITMAP b = LoadBitmapW(ce::Device::Current().Modules().ProgramInstance(),
                              MAKEINTRESOURCEW(IDB_DIGITS));
      digits_ = ce::gdi::CopyPixels(b);
      DeleteObject(b);
    }
    for (int d = 0; d < 10; ++d) {
      bool match = true;
      for (int py = 0; py < 16 && match; ++py)
        for (int px = 0; px < 9 && match; ++px) {
          uint32_t want = digits_->At(px, 16 * d + py);
          if (want != 0x00FF00FF && Pixel(x + px, y + py) != want) match = false;
        }
      if (match) return d;
    }
    return -1;
  }
  // The time display as "MM:SS", read from the screen.
  std::string Clock() {
    std::string s;
    for (int x : {118, 128, 0, 141, 151}) {
      if (x == 0) {
        s += ':';
        continue;
      }
      int d = DigitAt(x, kTop + 8);
      s += d < 0 ? '?' : static_cast<char>('0' + d);
    }
    return s;
  }
  // The time display frame at (x, y), but for the digit cells, which the digits cover.
  ::testing::AssertionResult FrameShownAt(int x, int y) {
    HBITMAP b = LoadBitmapW(ce::Device::Current().Modules().ProgramInstance(),
                            MAKEINTRESOURCEW(IDB_TIME_FRAME));
    auto frame = ce::gdi::CopyPixels(b);
    DeleteObject(b);
    int differ = 0;
    for (int fy = 0; fy < frame->height; ++fy)
      for (int fx = 0; fx < frame->width; ++fx) {
        bool digitCell = fy >= 4 && fy < 20 && fx >= 49 && fx < 91 && (fx < 68 || fx > 71);
        uint32_t want = frame->At(fx, fy);
        if (digitCell || want == 0x00FF00FF) continue;
        if (Pixel(x + fx, y + fy) != want) ++differ;
      }
    if (differ == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differ << " pixels of the frame differ";
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) Advance(1000);
  }

  POINT CellCentre(GridPos cell) { return zorvat::CellCentre(cell); }
  std::vector<GridPos> Solution() { return zorvat::WayOut(); }
  // Draws the trail from the entrance to the exit with one stroke.
  void Solve() {
    std::vector<GridPos> path = Solution();
    POINT p = CellCentre(path.front());
    Program().Press(p.x, p.y);  // on the entrance: a restart
    for (size_t i = 1; i < path.size(); ++i) {
      p = CellCentre(path[i]);
      Program().Move(p.x, p.y);
    }
    Program().Release(p.x, p.y);
  }
  // Ends the game by drawing the way out, or by letting the count-down run out; the end's
  // message is then open.
  void FinishGame(bool won) {
    if (won)
      Solve();
    else
      for (int i = 0; i <= 91 && Boxes().empty(); ++i) Advance(1000);
    ASSERT_EQ(BoxText(), String(won ? IDS_GAME_WON : IDS_GAME_OVER));
  }
  std::vector<std::string> SoundsPlayed() {
    std::vector<std::string> out;
    for (const auto& s : Backend().Sounds()) out.push_back(s.what + (s.played ? "" : " (failed)"));
    return out;
  }

  std::optional<ce::gdi::Surface> digits_;
};

std::string CountDown(int limit) {
  return HiveWith("dword:00000001", "dword:0000000a", "dword:00000001",
                  "dword:0000000" + std::to_string(limit));
}

TEST_F(Game, TheScreenIsLaidOutAroundItsSquare) {
  Play();
  EXPECT_EQ(mazeSquare.left, 6);
  EXPECT_EQ(mazeSquare.top, 34);
  EXPECT_EQ(mazeSquare.right, 234);
  EXPECT_EQ(mazeSquare.bottom, 262);
  EXPECT_TRUE(FrameShownAt(69, kTop + 4));
  EXPECT_EQ(Clock(), "00:00");
  // The maze square's thick bottom border.
  EXPECT_EQ(Pixel(120, kTop + 262), 0u);
  EXPECT_EQ(BarState, BAR_PLAYING);
}

TEST_F(Game, TheStopwatchCountsUpAndStopsAt5919WhileTheGameGoesOn) {
  Play();
  Ticks(75);
  EXPECT_EQ(Clock(), "01:15");
  Ticks(3559 - 75);
  EXPECT_EQ(Clock(), "59:19");
  Ticks(5);
  EXPECT_EQ(Clock(), "59:19");
  Solve();
  EXPECT_EQ(BoxText(), String(IDS_GAME_WON));
}

TEST_F(Game, TheCountDownShowsZeroForASecondThenTimesOut) {
  Play(CountDown(0));
  EXPECT_EQ(Clock(), "00:15");
  Ticks(15);
  EXPECT_EQ(Clock(), "00:00");
  EXPECT_TRUE(Boxes().empty());
  Ticks(1);
  EXPECT_EQ(BoxText(), String(IDS_GAME_OVER));
  EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>{"WAVE 118"}));
  EXPECT_EQ(BarState, BAR_OVER);
  // Ticks while the message is open change nothing.
  Ticks(5);
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(SoundsPlayed().size(), 1u);
  Answer(IDOK);
  EXPECT_TRUE(Boxes().empty());
  Ticks(3);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(Clock(), "00:00");
}

TEST_F(Game, EachCountDownStartsAtItsLimit) {
  const char* const starts[] = {"00:15", "00:30", "00:45", "01:00", "01:15", "01:30"};
  for (int limit = 0; limit <= 5; ++limit) {
    SCOPED_TRACE(limit);
    Play(CountDown(limit));
    EXPECT_EQ(Clock(), starts[limit]);
  }
}

TEST_F(Game, ReachingTheExitWinsWithTheFanfareAndStopsTheClock) {
  Play();
  Ticks(3);
  Solve();
  EXPECT_EQ(BoxText(), String(IDS_GAME_WON));
  EXPECT_EQ(Boxes().back().icon, static_cast<UINT>(MB_ICONINFORMATION));
  EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>{"WAVE 122"}));
  EXPECT_EQ(BarState, BAR_OVER);
  Answer(IDOK);
  Ticks(3);
  EXPECT_EQ(Clock(), "00:03");
  // Return after the end asks nothing.
  Tap(20, kTop + 294 - 16);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(IsWindow(titleWindow));
}

TEST_F(Game, AStraightRunOntoTheExitWinsInTheSameMessage) {
  Play();
  std::vector<GridPos> path = Solution();
  // The trail is dragged to the start of the last straight stretch; a tap on the exit runs it.
  const GridPos exitCell = path.back();
  bool alongRow = path[path.size() - 2].y == exitCell.y;
  size_t k = path.size() - 2;
  while (k > 0 && (alongRow ? path[k - 1].y == exitCell.y : path[k - 1].x == exitCell.x)) --k;
  POINT p = CellCentre(path[0]);
  Program().Press(p.x, p.y);
  for (size_t i = 1; i <= k; ++i) {
    p = CellCentre(path[i]);
    Program().Move(p.x, p.y);
  }
  Program().Release(p.x, p.y);
  ASSERT_TRUE(Boxes().empty());
  p = CellCentre(exitCell);
  Tap(p.x, p.y);
  EXPECT_EQ(BoxText(), String(IDS_GAME_WON));
  EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>{"WAVE 122"}));
  Answer(IDOK);
  // The game stands still: a tap anywhere on the maze changes nothing.
  ce::gdi::Surface before = Program().Screen();
  p = CellCentre(path[path.size() / 2]);
  Tap(p.x, p.y);
  EXPECT_EQ(Program().Screen().pixels, before.pixels);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(Game, ReturnCancelledLeavesMazeAndTrailAsTheyWere) {
  Play();
  std::vector<GridPos> path = Solution();
  POINT p = CellCentre(path[0]);
  Program().Press(p.x, p.y);
  p = CellCentre(path[1]);
  Program().Move(p.x, p.y);
  Program().Release(p.x, p.y);
  ce::gdi::Surface before = Program().Screen();
  Tap(20, kTop + 294 - 16);
  Answer(IDCANCEL);
  EXPECT_EQ(Program().Screen().pixels, before.pixels);
}

TEST_F(Game, StylusWhilePausedChangesNothingAndRunsNoEndOfGameTest) {
  Play();
  std::vector<GridPos> path = Solution();
  paused = 1;  // as while a restart repaints or the program is inactive
  ce::gdi::Surface before = Program().Screen();
  POINT p = CellCentre(path[0]);
  Program().Press(p.x, p.y);
  for (size_t i = 1; i < path.size(); ++i) {
    p = CellCentre(path[i]);
    Program().Move(p.x, p.y);
  }
  Program().Release(p.x, p.y);
  EXPECT_EQ(Program().Screen().pixels, before.pixels);
  // With the player put on the exit by hand, still no end of the game while paused.
  maze::player = maze::exit;
  Tap(p.x, p.y);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(Game, WithSoundsOffNothingPlays) {
  Play(HiveWith("dword:00000000", "dword:0000000a", "dword:00000000", "dword:00000000"));
  Solve();
  EXPECT_EQ(BoxText(), String(IDS_GAME_WON));
  EXPECT_TRUE(SoundsPlayed().empty());
}

TEST_F(Game, WithoutAnAudioOutputThePlainBeepStandsInForTheSound) {
  Play(kInstalledHive, {.audio = false});
  Solve();
  EXPECT_EQ(BoxText(), String(IDS_GAME_WON));
  EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>{"WAVE 122 (failed)", "beep 0 (failed)"}));
}

TEST_F(Game, LosingTheFocusPausesTheClockAndGettingItBackResumes) {
  Play();
  Ticks(2);
  Program().FocusLost();
  Ticks(5);
  EXPECT_EQ(Clock(), "00:02");
  Program().FocusGained();
  Ticks(1);
  EXPECT_EQ(Clock(), "00:03");
}

// A game that has ended stays ended when the program loses and regains the focus: the
// activation clears paused, but taps, drags and ticks change nothing until Return.
TEST_F(Game, AFinishedGameStaysFinishedAfterTheFocusComesBack) {
  struct Case {
    const char* what;
    std::string hive;
    bool won;  // by reaching the exit; else by running out of time
  };
  const Case cases[] = {
      {"won", kInstalledHive, true},
      {"timed out", CountDown(0), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Play(c.hive);
    Ticks(2);
    ASSERT_NO_FATAL_FAILURE(FinishGame(c.won));
    Answer(IDOK);
    ASSERT_TRUE(Boxes().empty());

    Program().FocusLost();
    Program().FocusGained();
    EXPECT_EQ(paused, 0);
    const std::vector<std::string> sounds = SoundsPlayed();
    const std::string clock = Clock();
    const MazeGrid grid = maze::grid;
    const GridPos player = maze::player;
    const ce::gdi::Surface before = Program().Screen();

    // Taps on the entrance and half-way, then the whole way out drawn again.
    std::vector<GridPos> path = Solution();
    POINT p = CellCentre(path.front());
    Tap(p.x, p.y);
    p = CellCentre(path[path.size() / 2]);
    Tap(p.x, p.y);
    Solve();
    Ticks(3);

    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(SoundsPlayed(), sounds);
    EXPECT_EQ(Clock(), clock);
    EXPECT_EQ(maze::player.x, player.x);
    EXPECT_EQ(maze::player.y, player.y);
    EXPECT_TRUE(std::equal(std::begin(grid.cells), std::end(grid.cells),
                           std::begin(maze::grid.cells)))
        << "the trail changed";
    EXPECT_TRUE(Program().Screen().pixels == before.pixels) << "the screen changed";
    EXPECT_EQ(BarState, BAR_OVER);
  }
}

// How a game ends: by reaching the exit, in a count-down so that a clock left running would
// show, or by running out of time.
struct Ending {
  const char* what;
  bool won;
};
constexpr Ending kEndings[] = {{"won", true}, {"timed out", false}};

// While the message at the end of a game is open and the main window is still active (a message
// box that leaves its owner active), the clock's ticks change nothing: no second time-out, no
// count-down behind the win. Once the message is closed the game is paused and stays still.
TEST_F(Game, TheEndOfAGameHoldsWhileItsMessageIsOpenAndPausesOnceItIsClosed) {
  for (const Ending& e : kEndings) {
    SCOPED_TRACE(e.what);
    Play(CountDown(0));
    Ticks(2);
    ASSERT_NO_FATAL_FAILURE(FinishGame(e.won));
    const std::string clock = Clock();
    paused = 0;  // as when the message box does not deactivate its owner
    Ticks(3);
    EXPECT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(SoundsPlayed().size(), 1u);
    EXPECT_EQ(Clock(), clock);

    Answer(IDOK);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(paused, 1);
    Ticks(3);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(SoundsPlayed().size(), 1u);
    EXPECT_EQ(Clock(), clock);
  }
}

// A game after one that has ended, in the same run of the program, is played as the first was:
// the stylus draws the trail and reaching the exit wins.
TEST_F(Game, AGameAfterAFinishedOneTakesTheStylus) {
  for (const Ending& e : kEndings) {
    SCOPED_TRACE(e.what);
    Play(CountDown(1));
    ASSERT_NO_FATAL_FAILURE(FinishGame(e.won));
    Answer(IDOK);
    Tap(20, kTop + 294 - 16);  // Return
    ASSERT_TRUE(IsWindow(titleWindow));
    Tap(120, kTop + 100);
    ASSERT_TRUE(IsWindow(mazeWindow));

    std::vector<GridPos> path = Solution();
    POINT p = CellCentre(path[1]);
    Program().Press(CellCentre(path[0]).x, CellCentre(path[0]).y);
    Program().Move(p.x, p.y);
    Program().Release(p.x, p.y);
    EXPECT_EQ(maze::player.x, path[1].x);
    EXPECT_EQ(maze::player.y, path[1].y);
    Solve();
    EXPECT_EQ(BoxText(), String(IDS_GAME_WON));
    Answer(IDOK);
  }
}

TEST_F(Game, RestartKeepsTheClockAndTheMaze) {
  Play();
  Ticks(4);
  std::vector<GridPos> path = Solution();
  POINT p = CellCentre(path[0]);
  Program().Press(p.x, p.y);
  for (size_t i = 1; i < path.size() / 2; ++i) {
    p = CellCentre(path[i]);
    Program().Move(p.x, p.y);
  }
  Program().Release(p.x, p.y);
  ASSERT_NE(maze::player.x * 100 + maze::player.y, maze::start.x * 100 + maze::start.y);
  Tap(90, kTop + 294 - 16);  // Restart
  EXPECT_EQ(maze::player.x, maze::start.x);
  EXPECT_EQ(maze::player.y, maze::start.y);
  EXPECT_EQ(Clock(), "00:04");
  Ticks(1);
  EXPECT_EQ(Clock(), "00:05");
}

}  // namespace
