// The title screen: its picture, the blink, and a stylus lift starting a game.
#include "app/app.h"
#include "game_fixture.h"
#include "resources/resource.h"

namespace {

class Title : public GameTest {
 protected:
  void SetUp() override { Start(); }
  bool PromptShown() { return ShowsBitmap(IDB_TAP_TO_START, 29, kTop + 134); }
  bool OnMaze() const { return mazeWindow != nullptr && IsWindow(mazeWindow); }
};

TEST_F(Title, ShowsLogoBannerAndPromptWhereTheyBelong) {
  EXPECT_TRUE(ShowsBitmap(IDB_LOGO, 6, kTop + 8));
  EXPECT_TRUE(ShowsBitmap(IDB_COPYRIGHT, 62, kTop + 217));
  EXPECT_TRUE(PromptShown());
}

TEST_F(Title, PromptBlinksEveryOneAndAHalfSeconds) {
  Advance(1499);
  EXPECT_TRUE(PromptShown());
  Advance(1);
  EXPECT_FALSE(PromptShown());
  Advance(1500);
  EXPECT_TRUE(PromptShown());
  // The logo and the banner stay.
  EXPECT_TRUE(ShowsBitmap(IDB_LOGO, 6, kTop + 8));
}

TEST_F(Title, NoBlinkWhileInactiveAndTheFirstTickAfterToggles) {
  Program().FocusLost();
  Advance(4500);
  EXPECT_TRUE(PromptShown());
  Program().FocusGained();
  Advance(1500);
  EXPECT_FALSE(PromptShown());
}

TEST_F(Title, AStylusLiftAnywhereStartsAGameAPressAloneDoesNot) {
  Program().Press(120, kTop + 40);  // on the logo
  EXPECT_FALSE(OnMaze());
  Program().Release(120, kTop + 40);
  EXPECT_TRUE(OnMaze());
  EXPECT_FALSE(IsWindow(titleWindow));
}

TEST_F(Title, EveryNewTitleScreenShowsThePromptAgain) {
  Advance(1500);  // hidden
  ASSERT_FALSE(PromptShown());
  Tap(120, kTop + 200);
  ASSERT_TRUE(OnMaze());
  // Return during a game asks first.
  Tap(20, kTop + 294 - 26 + 10);
  Answer(IDOK);
  ASSERT_FALSE(OnMaze());
  EXPECT_TRUE(PromptShown());
}

}  // namespace
