// The button bar: which buttons show, pressing, and the commands.
#include "app/app.h"
#include "app/bar.h"
#include "game_fixture.h"
#include "resources/resource.h"

namespace {

constexpr int kBarTop = 26 + 294 - 26;  // the bar's top row on the screen

class Bar : public GameTest {
 protected:
  void SetUp() override { Start(); }
  bool Shows(int bitmap, int x, bool inverted = false) {
    return ShowsBitmap(bitmap, x, kBarTop + 3, false, inverted);
  }
  // Nothing but the bar's black where a button would be.
  bool Empty(int x, int width) {
    for (int y = kBarTop; y < kBarTop + 26; ++y)
      for (int px = x; px < x + width; ++px)
        if (Pixel(px, y) != 0) return false;
    return true;
  }
};

TEST_F(Bar, TitleShowsOptionsAndAboutGameShowsReturnAndRestartOverShowsReturn) {
  EXPECT_TRUE(Shows(IDB_OPTIONS_BUTTON, 0));
  EXPECT_TRUE(Shows(IDB_ABOUT_BUTTON, 69));
  EXPECT_TRUE(Empty(130, 110));
  Tap(120, 120);
  EXPECT_TRUE(Shows(IDB_RETURN_BUTTON, 2));
  EXPECT_TRUE(Shows(IDB_RESTART_BUTTON, 67));
  EXPECT_EQ(BarState, BAR_PLAYING);
}

TEST_F(Bar, PressAndHoldShowsThePictureInvertedReleaseIssuesTheCommand) {
  Tap(120, 120);  // a game, for Restart
  Program().Press(90, kBarTop + 10);
  EXPECT_TRUE(Shows(IDB_RESTART_BUTTON, 67, true));
  Program().Move(200, kBarTop - 50);  // sliding off shows it normal again
  EXPECT_TRUE(Shows(IDB_RESTART_BUTTON, 67));
  Program().Move(90, kBarTop + 10);
  EXPECT_TRUE(Shows(IDB_RESTART_BUTTON, 67, true));
  Program().Release(90, kBarTop + 10);
  EXPECT_TRUE(Shows(IDB_RESTART_BUTTON, 67));
  EXPECT_EQ(BarState, BAR_PLAYING);
}

TEST_F(Bar, ReturnCancelledKeepsTheGameOkGoesBackReturnAfterTheEndAsksNothing) {
  Tap(120, 120);
  HWND game = mazeWindow;
  Tap(20, kBarTop + 10);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(BoxText(), String(IDS_QUIT_GAME));
  EXPECT_TRUE(Boxes().back().hasCancel);
  Answer(IDCANCEL);
  EXPECT_TRUE(IsWindow(game));
  EXPECT_EQ(BarState, BAR_PLAYING);
  Tap(20, kBarTop + 10);
  Answer(IDOK);
  EXPECT_FALSE(IsWindow(game));
  EXPECT_TRUE(IsWindow(titleWindow));
  EXPECT_TRUE(Shows(IDB_OPTIONS_BUTTON, 0));

  // A count-down of 15 seconds run out: Return alone, and it goes back without a question.
  Start(HiveWith("dword:00000001", "dword:0000000a", "dword:00000001", "dword:00000000"));
  Tap(120, 120);
  game = mazeWindow;
  Advance(16000);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(BoxText(), String(IDS_GAME_OVER));
  Answer(IDOK);
  EXPECT_EQ(BarState, BAR_OVER);
  EXPECT_TRUE(Shows(IDB_RETURN_BUTTON, 2));
  EXPECT_TRUE(Empty(67, 61)) << "Restart is hidden";
  Tap(20, kBarTop + 10);
  EXPECT_TRUE(Boxes().empty()) << "a question after the end";
  EXPECT_FALSE(IsWindow(game));
  EXPECT_TRUE(IsWindow(titleWindow));
  EXPECT_TRUE(Shows(IDB_OPTIONS_BUTTON, 0));
}

TEST_F(Bar, CommandsAreTakenByTheirLowWordAndUnknownOnesAreIgnored) {
  struct Case {
    UINT command;
    bool starts;
  };
  for (const Case& c : {Case{0x12340000u | CMD_START, true}, Case{100, false}, Case{106, false},
                        Case{0xFFFF, false}}) {
    SCOPED_TRACE(c.command);
    if (IsWindow(mazeWindow)) DestroyWindow(mazeWindow);
    EXPECT_EQ(DoCommand(c.command), 1);
    EXPECT_EQ(IsWindow(mazeWindow) != FALSE, c.starts);
  }
}

}  // namespace
