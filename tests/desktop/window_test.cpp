// The desktop window itself: its scale (the largest that fits at first, Ctrl+plus and
// Ctrl+minus, resizing that snaps to whole scales, remembered for the next run in device.conf,
// --scale for one run, forgotten by --reset-settings), never larger than the display and always
// on it, crisp pixels at every scale, full screen centred on black with a window manager and
// without one, its icon and its class.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <windows.h>

#include <fstream>
#include <sstream>

#include "device/device.h"
#include "fresh_home.h"
#include "headless_twin.h"
#include "resource/module_table.h"
#include "resource/program_module.h"
#include "shell/nav_bar.h"
#include "x_session.h"

namespace {

constexpr int kBar = 320 - 13;
// The X screen, a landscape one: the largest whole scale that fits it is 3.
constexpr int kScreenWidth = 1200, kScreenHeight = 1000;

class DesktopWindow : public ::testing::Test {
 protected:
  DesktopWindow() : session_(kScreenWidth, kScreenHeight) {}

  void SetUp() override {
    if (!session_.Ok()) GTEST_SKIP() << "Xvfb could not start";
  }

  std::vector<std::string> Environment() const { return home_.Environment(); }
  std::filesystem::path Config() const { return home_.Config(); }
  std::filesystem::path DeviceConf() const { return Config() / "device.conf"; }

  // The window shows the twin's screen at this scale, every pixel a sharp square.
  ::testing::AssertionResult AtScale(HeadlessTwin& twin, int scale, const std::string& name) {
    auto [width, height] = session_.WindowSize();
    if (width != 240 * scale || height != 320 * scale)
      return ::testing::AssertionFailure()
             << name << ": the window is " << width << " x " << height << ", not scale " << scale;
    return WindowShows(session_, Enlarged(twin.Screen(), scale, width, height), name);
  }

  FreshHome home_{"window-" + std::string(::testing::UnitTest::GetInstance()
                                               ->current_test_info()
                                               ->name())};
  XSession session_;
};

TEST_F(DesktopWindow, TheScaleFollowsTheKeysAndResizingAndIsRememberedForTheNextRun) {
  HeadlessTwin twin(home_.TwinHive());
  ASSERT_TRUE(session_.Launch(Environment(), {}));
  EXPECT_TRUE(AtScale(twin, 3, "largest-that-fits"));

  session_.Key("ctrl+minus");
  EXPECT_TRUE(AtScale(twin, 2, "ctrl-minus"));
  EXPECT_EQ(ReadText(DeviceConf()), "scale=2\n");
  session_.Key("ctrl+plus");
  session_.Key("ctrl+plus");  // no larger than the display takes
  EXPECT_TRUE(AtScale(twin, 3, "ctrl-plus"));
  EXPECT_EQ(ReadText(DeviceConf()), "scale=3\n");

  // A resized window snaps to the nearest whole scale of the side that moved further.
  session_.Resize(300, 900);
  EXPECT_TRUE(AtScale(twin, 1, "resized-narrow"));
  session_.Resize(250, 700);
  EXPECT_TRUE(AtScale(twin, 2, "resized-tall"));
  EXPECT_EQ(ReadText(DeviceConf()), "scale=2\n");
  // The stylus lands where the screen shows it at this scale.
  BothSides both(session_, twin);
  both.Tap(100, kBar);  // About
  EXPECT_TRUE(both.Same("about-at-scale-2"));
  both.Tap(ce::shell::NavBar::OkButton());
  EXPECT_TRUE(AtScale(twin, 2, "title-at-scale-2"));
  ASSERT_EQ(session_.CloseAndWait(), std::optional<int>(0));

  // The next run starts at the scale chosen last; --scale holds for its run alone.
  ASSERT_TRUE(session_.Launch(Environment(), {}));
  EXPECT_TRUE(AtScale(twin, 2, "remembered"));
  ASSERT_EQ(session_.CloseAndWait(), std::optional<int>(0));
  ASSERT_TRUE(session_.Launch(Environment(), {"--scale", "1"}));
  EXPECT_TRUE(AtScale(twin, 1, "asked-for"));
  ASSERT_EQ(session_.CloseAndWait(), std::optional<int>(0));
  EXPECT_EQ(ReadText(DeviceConf()), "scale=2\n");

  // --reset-settings forgets it with the game's settings.
  EXPECT_EQ(session_.RunAnother(Environment(), {"--reset-settings"}), std::optional<int>(0));
  EXPECT_FALSE(std::filesystem::exists(DeviceConf()));
  EXPECT_TRUE(std::filesystem::exists(Config() / "registry.reg"));
  ASSERT_TRUE(session_.Launch(Environment(), {}));
  EXPECT_TRUE(AtScale(twin, 3, "after-reset"));
  EXPECT_EQ(session_.CloseAndWait(), std::optional<int>(0));
}

TEST_F(DesktopWindow, F11ShowsTheScreenCentredOnBlackAndBack) {
  HeadlessTwin twin(home_.TwinHive());
  session_.AnnounceWindowManager();
  ASSERT_TRUE(session_.Launch(Environment(), {"--scale", "2"}));
  EXPECT_TRUE(AtScale(twin, 2, "window"));

  session_.Key("F11");
  ASSERT_TRUE(session_.HonourFullScreenRequest()) << "F11 asked for no full screen";
  // The largest whole scale that fits 1200 x 1000 is 3: 720 x 960, centred.
  EXPECT_TRUE(WindowShows(session_, Enlarged(twin.Screen(), 3, kScreenWidth, kScreenHeight),
                          "full-screen"));
  session_.Key("ctrl+minus");  // the scale of the window, not of the full screen
  EXPECT_TRUE(WindowShows(session_, Enlarged(twin.Screen(), 3, kScreenWidth, kScreenHeight),
                          "full-screen-ctrl-minus"));

  session_.Key("F11");
  ASSERT_TRUE(session_.HonourFullScreenRequest()) << "F11 asked for no return to the window";
  EXPECT_TRUE(AtScale(twin, 2, "window-again"));
  EXPECT_EQ(session_.CloseAndWait(), std::optional<int>(0));
}

// With no window manager to ask, the window itself covers the screen, and goes back.
TEST_F(DesktopWindow, F11WithoutAWindowManagerCoversTheScreenAndBack) {
  HeadlessTwin twin(home_.TwinHive());
  ASSERT_TRUE(session_.Launch(Environment(), {"--scale", "2"}));
  const auto windowed = session_.WindowPosition();

  session_.Key("F11");
  EXPECT_EQ(session_.WindowPosition(), std::make_pair(0, 0));
  EXPECT_EQ(session_.WindowSize(), std::make_pair(kScreenWidth, kScreenHeight));
  EXPECT_TRUE(WindowShows(session_, Enlarged(twin.Screen(), 3, kScreenWidth, kScreenHeight),
                          "covering"));

  session_.Key("F11");
  EXPECT_TRUE(AtScale(twin, 2, "window-again"));
  EXPECT_EQ(session_.WindowPosition(), windowed);
  EXPECT_EQ(session_.CloseAndWait(), std::optional<int>(0));
}

// No scale larger than the display: not asked for, nor chosen with the keys, and the window
// stays on the screen as it grows.
TEST_F(DesktopWindow, TheWindowNeverOutgrowsTheDisplayNorLeavesIt) {
  HeadlessTwin twin(home_.TwinHive());
  ASSERT_TRUE(session_.Launch(Environment(), {"--scale", "16"}));
  EXPECT_TRUE(AtScale(twin, 3, "asked-for-16"));
  EXPECT_FALSE(std::filesystem::exists(DeviceConf()));

  session_.Key("ctrl+minus");
  session_.Key("ctrl+minus");
  EXPECT_TRUE(AtScale(twin, 1, "smallest"));
  session_.Key("ctrl+plus");
  session_.Key("ctrl+plus");
  EXPECT_TRUE(AtScale(twin, 3, "grown"));
  auto [x, y] = session_.WindowPosition();
  EXPECT_TRUE(x >= 0 && y >= 0 && x + 720 <= kScreenWidth && y + 960 <= kScreenHeight)
      << "the window lies at " << x << ", " << y;
  EXPECT_EQ(session_.CloseAndWait(), std::optional<int>(0));
  EXPECT_EQ(ReadText(DeviceConf()), "scale=3\n");
}

TEST_F(DesktopWindow, ShowsTheDesktopTheProgramsIconAndTheClassOfItsEntry) {
  ASSERT_TRUE(session_.Launch(Environment()));
  EXPECT_EQ(session_.WindowClass(), "Zorvat");  // StartupWMClass in the desktop entry
  std::optional<XSession::Icon> shown = session_.WindowIcon();
  ASSERT_TRUE(shown.has_value()) << "the window has no icon";

  // Icon 101 as the device decodes it: its largest image.
  ce::Device device(std::make_unique<ce::HeadlessBackend>());
  HINSTANCE instance = ce::resource::RegisterProgramModule();
  const ce::resource::Icon* icon =
      device.Modules().FindIcon(device.Modules().LoadIcon(instance, ce::resource::ResourceName(101)));
  ASSERT_NE(icon, nullptr);
  const ce::resource::DibImage* largest = &icon->Images().front();
  for (const ce::resource::DibImage& image : icon->Images())
    if (image.width > largest->width) largest = &image;
  EXPECT_EQ(shown->width, largest->width);
  EXPECT_EQ(shown->height, largest->height);
  EXPECT_EQ(shown->pixels, largest->pixels);
  EXPECT_EQ(session_.CloseAndWait(), std::optional<int>(0));
}

// A display whose usable area is portrait and at most 1080 pixels wide is a handheld's: the
// screen covers it from the start at the largest whole scale that fits, as F11 makes it, and F11
// gives back the window. A wider or a landscape display starts with the window, as does a scale
// asked for on the command line.
TEST(HandheldDisplay, TheScreenCoversAPortraitDisplayFromTheStart) {
  struct Case {
    int width, height;
    std::vector<std::string> arguments;
    bool covers;
    int scale;  // of the screen when it covers the display, else of the window
  };
  const Case cases[] = {
      {720, 1440, {}, true, 3},  // a phone
      {600, 1024, {}, true, 2},
      {1080, 1920, {}, true, 4},
      {1200, 1920, {}, false, 5},  // portrait, but wider than a handheld
      {1440, 720, {}, false, 2},   // landscape
      {720, 1440, {"--scale", "2"}, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "display " << c.width << " x " << c.height
                                      << (c.arguments.empty() ? "" : ", --scale 2"));
    FreshHome home("handheld");
    HeadlessTwin twin(home.TwinHive());
    XSession session(c.width, c.height);
    if (!session.Ok()) GTEST_SKIP() << "Xvfb could not start";
    ASSERT_TRUE(session.Launch(home.Environment(), c.arguments));
    if (c.covers) {
      EXPECT_EQ(session.WindowPosition(), std::make_pair(0, 0));
      EXPECT_EQ(session.WindowSize(), std::make_pair(c.width, c.height));
      EXPECT_TRUE(WindowShows(session, Enlarged(twin.Screen(), c.scale, c.width, c.height),
                              "handheld-covered"));
      // F11: a window at the largest scale that fits.
      session.Key("F11");
      EXPECT_EQ(session.WindowSize(), std::make_pair(240 * c.scale, 320 * c.scale));
    } else {
      EXPECT_EQ(session.WindowSize(), std::make_pair(240 * c.scale, 320 * c.scale));
    }
    EXPECT_TRUE(WindowShows(session, Enlarged(twin.Screen(), c.scale, 240 * c.scale, 320 * c.scale),
                            "handheld-window"));
    EXPECT_EQ(session.CloseAndWait(), std::optional<int>(0));
  }
}

// With a window manager, the window asks it for full screen from the start.
TEST(HandheldDisplay, AWindowManagerIsAskedForFullScreenFromTheStart) {
  FreshHome home("handheld-managed");
  HeadlessTwin twin(home.TwinHive());
  XSession session(720, 1440);
  if (!session.Ok()) GTEST_SKIP() << "Xvfb could not start";
  session.AnnounceWindowManager();
  ASSERT_TRUE(session.Launch(home.Environment(), {}));
  ASSERT_TRUE(session.HonourFullScreenRequest()) << "the window asked for no full screen";
  EXPECT_TRUE(WindowShows(session, Enlarged(twin.Screen(), 3, 720, 1440), "handheld-full-screen"));
  session.Key("F11");
  ASSERT_TRUE(session.HonourFullScreenRequest()) << "F11 asked for no return to the window";
  EXPECT_TRUE(WindowShows(session, Enlarged(twin.Screen(), 3, 720, 960), "handheld-window"));
  EXPECT_EQ(session.CloseAndWait(), std::optional<int>(0));
}

}  // namespace
