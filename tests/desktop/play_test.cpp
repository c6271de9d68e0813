// The program in a real window played as a person plays it, every screen compared pixel for
// pixel with a headless device's frame of the same moment: the title, About and back, the
// Options with a new maze size, a game of that size with moves, Return cancelled and then
// confirmed, the window closed; the Options set with the keys alone; and a second start, which
// raises the first.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <windows.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "fresh_home.h"
#include "headless_twin.h"
#include "maze/grid.h"
#include "resources/resource.h"
#include "settings/settings.h"
#include "shell/nav_bar.h"
#include "tools/way_out.h"
#include "user/dialogs/property_sheet.h"
#include "user/message_box.h"
#include "user/messaging.h"
#include "user/user_state.h"
#include "user/window_manager.h"
#include "x_session.h"

namespace {

constexpr int kBar = 320 - 13;  // the middle of the button bar

// Where a window of the twin's device lies on the screen.
RECT ScreenRect(HWND hwnd) {
  ce::user::Window* w = ce::user::User().windows.Find(hwnd);
  if (w == nullptr) return RECT{0, 0, 0, 0};
  POINT o = w->ScreenOrigin();
  return RECT{o.x, o.y, o.x + w->Width(), o.y + w->Height()};
}

std::pair<int, int> Point(POINT p) { return {p.x, p.y}; }

class Playing : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!session_.Ok()) GTEST_SKIP() << "Xvfb could not start";
  }

  std::vector<std::string> Environment() const { return home_.Environment(); }
  std::filesystem::path WindowHive() const { return home_.Config() / "registry.reg"; }
  std::filesystem::path TwinHive() const { return home_.TwinHive(); }

  FreshHome home_{"play"};
  XSession session_;
};

TEST_F(Playing, EveryScreenOfAGameIsTheHeadlessDevicesPicture) {
  HeadlessTwin twin(TwinHive());
  ASSERT_TRUE(session_.Launch(Environment()));
  BothSides both(session_, twin);
  EXPECT_TRUE(both.Same("title"));

  both.Tap(100, kBar);  // About
  EXPECT_TRUE(both.Same("about"));
  both.Tap(ce::shell::NavBar::OkButton());
  EXPECT_TRUE(both.Same("title-after-about"));

  both.Tap(30, kBar);  // Options
  HWND sheet = ce::user::OpenPropertySheet();
  ASSERT_NE(sheet, nullptr);
  EXPECT_TRUE(both.Same("options-general"));
  ASSERT_TRUE(ce::user::SheetTab(sheet, 1) && ce::user::SheetTab(sheet, 2));
  both.Tap(*ce::user::SheetTab(sheet, 1));
  EXPECT_TRUE(both.Same("options-maze-size"));
  // The installed size is the smallest: the thumb is at the slider's left end. Drag it most of
  // the way to the right.
  RECT slider = ScreenRect(GetDlgItem(ce::user::SheetPage(sheet, 1), IDC_SIZE_SLIDER));
  ASSERT_LT(slider.left, slider.right);
  int thumbX = slider.left + 9, thumbY = slider.top + 12;
  both.Drag({{thumbX, thumbY}, {thumbX + 40, thumbY + 3}, {slider.right - 40, thumbY}});
  EXPECT_TRUE(both.Same("options-maze-size-dragged"));
  both.Tap(*ce::user::SheetTab(sheet, 2));
  EXPECT_TRUE(both.Same("options-timer"));
  both.Tap(ce::shell::NavBar::OkButton());
  EXPECT_TRUE(both.Same("title-after-options"));
  const LONG size = settings.Size;
  EXPECT_GT(size, 10) << "the drag left the maze size alone";

  // The next game has the new size.
  both.Tap(120, 150);
  EXPECT_EQ(maze::grid.cols, size);
  EXPECT_TRUE(both.Same("game"));
  std::vector<GridPos> way = zorvat::WayOut();
  ASSERT_GE(way.size(), 4u);
  std::vector<std::pair<int, int>> trail;
  for (size_t i = 0; i < std::min<size_t>(way.size() - 1, 8); ++i)
    trail.push_back(Point(zorvat::CellCentre(way[i])));
  both.Drag(trail);
  EXPECT_TRUE(both.Same("game-trail"));
  both.Tap(trail[2].first, trail[2].second);  // back to the third cell of the trail
  EXPECT_TRUE(both.Same("game-trail-cut"));

  // Return asks first: Cancel goes on with the game, OK goes back to the title.
  both.Tap(20, kBar);
  ASSERT_EQ(ce::user::OpenMessageBoxes().size(), 1u);
  HWND box = ce::user::OpenMessageBoxes().back().box;
  RECT cancel = ce::user::MessageBoxButton(box, IDCANCEL).value();
  EXPECT_TRUE(both.Same("return-question"));
  both.Tap(cancel);
  EXPECT_TRUE(both.Same("game-after-cancel"));
  both.Tap(20, kBar);
  ASSERT_EQ(ce::user::OpenMessageBoxes().size(), 1u);
  box = ce::user::OpenMessageBoxes().back().box;
  EXPECT_TRUE(both.Same("return-question-again"));
  both.Tap(ce::user::MessageBoxButton(box, IDOK).value());
  EXPECT_TRUE(both.Same("title-after-return"));

  // Closing saves the settings: both devices keep the same hive.
  EXPECT_EQ(session_.CloseAndWait(), std::optional<int>(0));
  twin.Program().Close();
  ASSERT_TRUE(twin.Program().Finished());
  std::string saved = ReadText(WindowHive());
  EXPECT_EQ(saved, ReadText(TwinHive()));
  char sizeValue[32];
  std::snprintf(sizeValue, sizeof sizeValue, "\"Size\"=dword:%08lx", static_cast<long>(size));
  EXPECT_NE(saved.find(sizeValue), std::string::npos) << saved;
}

// The Options with the keyboard alone, after a tap on their button: each key the window passes
// leaves the screen the twin shows after the same key, and the settings the keys chose are
// saved.
TEST_F(Playing, TheOptionsAreSetWithTheKeysAlone) {
  constexpr int kCtrl = ce::InputEvent::kControl, kShift = ce::InputEvent::kShift;
  struct Step {
    const char* keys;  // as xdotool names them
    int code;
    int modifiers;
    const char* what;
  };
  const Step steps[] = {
      {"Tab", VK_TAB, 0, "sound-focused"},
      {"space", VK_SPACE, 0, "sound-off"},
      {"ctrl+Tab", VK_TAB, kCtrl, "maze-size-page"},
      {"ctrl+Tab", VK_TAB, kCtrl, "timer-page"},
      {"ctrl+shift+Tab", VK_TAB, kCtrl | kShift, "maze-size-page-again"},
      {"Tab", VK_TAB, 0, "slider-focused"},
      {"End", VK_END, 0, "largest-size"},
      {"Left", VK_LEFT, 0, "size-24"},
      {"Left", VK_LEFT, 0, "size-23"},
      {"ctrl+Tab", VK_TAB, kCtrl, "timer-page-again"},
      {"Tab", VK_TAB, 0, "stopwatch-focused"},
      {"Down", VK_DOWN, 0, "count-down"},
      {"Tab", VK_TAB, 0, "limit-focused"},
      {"Down", VK_DOWN, 0, "30-seconds"},
      {"Return", VK_RETURN, 0, "title-after-options"},
  };
  HeadlessTwin twin(TwinHive());
  ASSERT_TRUE(session_.Launch(Environment()));
  BothSides both(session_, twin);
  both.Tap(30, kBar);  // Options
  ASSERT_NE(ce::user::OpenPropertySheet(), nullptr);
  EXPECT_TRUE(both.Same("options-general"));
  for (const Step& step : steps) {
    both.Key(step.keys, step.code, step.modifiers);
    ASSERT_TRUE(both.Same(std::string("keys-") + step.what)) << "after " << step.keys;
  }
  EXPECT_EQ(ce::user::OpenPropertySheet(), nullptr);

  EXPECT_EQ(session_.CloseAndWait(), std::optional<int>(0));
  twin.Program().Close();
  ASSERT_TRUE(twin.Program().Finished());
  std::string saved = ReadText(WindowHive());
  for (const char* value : {"\"EnableSound\"=dword:00000000", "\"Size\"=dword:00000017",
                            "\"TimerMode\"=dword:00000001", "\"TimerLimit\"=dword:00000001"})
    EXPECT_NE(saved.find(value), std::string::npos) << value << " is not in\n" << saved;
  EXPECT_EQ(saved, ReadText(TwinHive()));
}

TEST_F(Playing, ASecondStartRaisesTheFirstAndEnds) {
  HeadlessTwin twin(TwinHive());
  ASSERT_TRUE(session_.Launch(Environment()));
  EXPECT_TRUE(ShowsTheSame(session_, twin.Screen(), "title"));
  session_.Cover(0x00FF00FF);
  EXPECT_FALSE(session_.AboveCover());

  EXPECT_EQ(session_.RunAnother(Environment()), std::optional<int>(0));
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!session_.AboveCover() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  EXPECT_TRUE(session_.AboveCover()) << "the first window stayed under the cover";
  EXPECT_TRUE(ShowsTheSame(session_, twin.Screen(), "title-raised"));
  EXPECT_EQ(session_.CloseAndWait(), std::optional<int>(0));
}

}  // namespace
