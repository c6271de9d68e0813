// The About dialog and the Options sheet, as the title screen's buttons open them.
#include <commctrl.h>

#include "app/app.h"
#include "app/bar.h"
#include "device/device.h"
#include "gdi/inspect.h"
#include "game_fixture.h"
#include "maze/grid.h"
#include "resources/resource.h"
#include "settings/settings.h"
#include "shell/nav_bar.h"
#include "user/controls/combobox.h"
#include "user/dialogs/property_sheet.h"
#include "user/messaging.h"

namespace {

constexpr int kBarTop = 26 + 294 - 26;

class Dialogs : public GameTest {
 protected:
  void OpenOptions() {
    Tap(30, kBarTop + 13);
    sheet_ = ce::user::OpenPropertySheet();
    ASSERT_NE(sheet_, nullptr);
  }
  void OpenPage(int index) {
    auto tab = ce::user::SheetTab(sheet_, index);
    ASSERT_TRUE(tab.has_value());
    TapRect(*tab);
    ASSERT_EQ(ce::user::SheetCurrentPage(sheet_), index);
  }
  HWND Control(int page, int id) { return GetDlgItem(ce::user::SheetPage(sheet_, page), id); }
  void TapOk() { TapRect(ce::shell::NavBar::OkButton()); }
  // The page header strip: white, 24 rows from the top of the screen below the navigation bar,
  // its last row a black rule, and dark blue lettering in it.
  bool HeaderShown() {
    int blue = 0;
    for (int x = 0; x < 240; ++x) {
      if (Pixel(x, 26 + 23) != 0) return false;
      for (int y = 26; y < 26 + 23; ++y) {
        uint32_t p = Pixel(x, y);
        if (p == 0x000080) ++blue;
        else if (p != 0xFFFFFF) return false;
      }
    }
    return blue > 20;
  }
  bool TitleButtonsShown() {
    return ShowsBitmap(IDB_OPTIONS_BUTTON, 0, kBarTop + 3, false) ||
           ShowsBitmap(IDB_ABOUT_BUTTON, 69, kBarTop + 3, false);
  }
  static bool Enabled(HWND hwnd) {
    ce::user::Window* w = ce::user::User().windows.Find(hwnd);
    return w != nullptr && w->enabled;
  }

  HWND sheet_ = nullptr;
};

TEST_F(Dialogs, AboutFillsTheScreenPausesAndItsOkGoesBack) {
  Start();
  size_t objects = ce::gdi::LiveObjectCount();
  for (int i = 0; i < 100; ++i) {
    Tap(100, kBarTop + 13);
    ASSERT_EQ(BarState, BAR_NONE);
    ASSERT_EQ(paused, 1);
    ASSERT_TRUE(HeaderShown());
    ASSERT_FALSE(TitleButtonsShown());
    // Any command but OK leaves it open.
    Program().Key(VK_ESCAPE);
    ASSERT_EQ(BarState, BAR_NONE);
    TapOk();
    EXPECT_EQ(BarState, BAR_TITLE);
    EXPECT_EQ(paused, 0);
    EXPECT_TRUE(ShowsBitmap(IDB_LOGO, 6, kTop + 8));
  }
  EXPECT_EQ(ce::gdi::LiveObjectCount(), objects);
}

TEST_F(Dialogs, OptionsOpensOnGeneralWithTheHeaderAndPausesTheTitle) {
  Start();
  OpenOptions();
  EXPECT_EQ(ce::user::SheetCurrentPage(sheet_), 0);
  EXPECT_EQ(BarState, BAR_NONE);
  EXPECT_EQ(paused, 1);
  EXPECT_TRUE(HeaderShown());
  // The title's blink stands still while the sheet is open.
  Advance(3000);
  TapOk();
  EXPECT_EQ(ce::user::OpenPropertySheet(), nullptr);
  EXPECT_EQ(BarState, BAR_TITLE);
  EXPECT_EQ(paused, 0);
}

TEST_F(Dialogs, OkAtOnceStoresOnlyTheGeneralPage) {
  Start(HiveWith("dword:00000001", "dword:00000011", "dword:00000001", "dword:00000004"));
  OpenOptions();
  TapOk();
  EXPECT_EQ(settings.EnableSound, 1);
  EXPECT_EQ(settings.Size, 17);
  EXPECT_EQ(settings.TimerMode, 1);
  EXPECT_EQ(settings.TimerLimit, 4);
}

TEST_F(Dialogs, TheGeneralPageStoresTheCheckBoxOnOk) {
  struct Case {
    const char* enableSound;
    bool tap;
    LONG stored;
  };
  for (const Case& c : {Case{"dword:00000001", false, 1}, Case{"dword:00000007", false, 0},
                        Case{"dword:00000000", true, 1}, Case{"dword:00000001", true, 0}}) {
    SCOPED_TRACE(c.enableSound);
    Start(HiveWith(c.enableSound, "dword:0000000a", "dword:00000000", "dword:00000000"));
    OpenOptions();
    if (c.tap) TapWindow(Control(0, IDC_ENABLE_SOUND));
    TapOk();
    EXPECT_EQ(settings.EnableSound, c.stored);
    Program().Close();
  }
}

TEST_F(Dialogs, TheMazeSizeSliderRedrawsThePreviewWhileDraggedAndTheNextGameUsesIt) {
  Start();
  OpenOptions();
  OpenPage(1);
  HWND slider = Control(1, IDC_SIZE_SLIDER);
  HWND preview = Control(1, IDC_SIZE_PREVIEW);
  RECT s = ScreenRect(slider), p = ScreenRect(preview);
  // The vertical lines of the preview, counted along the whitest of its top rows (one that no
  // horizontal line crosses).
  auto lines = [&] {
    int best = 0, count = 0;
    for (int y = p.top; y < p.top + 12; ++y) {
      int white = 0, runs = 0;
      for (int x = p.left; x < p.right; ++x) {
        bool ink = Pixel(x, y) == 0;
        white += !ink;
        if (ink && (x == p.left || Pixel(x - 1, y) != 0)) ++runs;
      }
      if (white > best) {
        best = white;
        count = runs;
      }
    }
    return count - 1;  // the right edge's frame is no line of its own
  };
  EXPECT_EQ(lines(), 10);
  // Drag the thumb from the left end to the right end, through the middle.
  Program().Press(s.left + 6, (s.top + s.bottom) / 2 - 3);
  Program().Move((s.left + s.right) / 2, (s.top + s.bottom) / 2 - 3);
  int middle = lines();
  EXPECT_GT(middle, 10);
  EXPECT_LT(middle, 25);
  Program().Move(s.right + 40, (s.top + s.bottom) / 2 - 3);
  EXPECT_EQ(lines(), 25);
  Program().Release(s.right + 40, (s.top + s.bottom) / 2 - 3);
  TapOk();
  EXPECT_EQ(settings.Size, 25);
  Tap(120, kTop + 120);
  EXPECT_EQ(maze::grid.cols, 25);
}

TEST_F(Dialogs, ClosingWithoutOkStoresNothing) {
  Start();
  OpenOptions();
  OpenPage(1);
  // A tap beside the thumb moves it a page towards the tap, and the preview follows.
  RECT s = ScreenRect(Control(1, IDC_SIZE_SLIDER));
  Tap(s.right - 10, (s.top + s.bottom) / 2 - 3);
  EXPECT_GT(SendMessageW(Control(1, IDC_SIZE_SLIDER), TBM_GETPOS, 0, 0), 10);
  Program().Key(VK_ESCAPE);
  EXPECT_EQ(ce::user::OpenPropertySheet(), nullptr);
  EXPECT_EQ(settings.Size, 10);
}

TEST_F(Dialogs, TheTimerPageSwitchesModesAndStoresTheLimitOfTheCountDown) {
  Start();
  OpenOptions();
  OpenPage(2);
  HWND combo = Control(2, IDC_TIME_LIMIT);
  HWND description = Control(2, IDC_DESCRIPTION);
  wchar_t text[256];
  GetWindowTextW(description, text, 256);
  EXPECT_EQ(std::wstring(text), String(IDS_STOPWATCH_TEXT));
  EXPECT_FALSE(Enabled(combo));
  ASSERT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 6);
  for (int i = 0; i < 6; ++i) {
    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    EXPECT_EQ(std::wstring(text), std::to_wstring((i + 1) * 15) + L" Seconds");
  }
  TapWindow(Control(2, IDC_COUNT_DOWN));
  GetWindowTextW(description, text, 256);
  EXPECT_EQ(std::wstring(text), String(IDS_COUNT_DOWN_TEXT));
  EXPECT_TRUE(Enabled(combo));
  // Open the list and choose 60 seconds.
  TapWindow(combo);
  auto item = ce::user::ComboListItem(combo, 3);
  ASSERT_TRUE(item.has_value());
  TapRect(*item);
  EXPECT_EQ(ce::user::OpenComboList(combo), nullptr);
  TapOk();
  EXPECT_EQ(settings.TimerMode, 1);
  EXPECT_EQ(settings.TimerLimit, 3);

  // Back to the stopwatch: the limit stays for a later count-down.
  OpenOptions();
  OpenPage(2);
  TapWindow(Control(2, IDC_STOPWATCH));
  EXPECT_FALSE(Enabled(Control(2, IDC_TIME_LIMIT)));
  TapOk();
  EXPECT_EQ(settings.TimerMode, 0);
  EXPECT_EQ(settings.TimerLimit, 3);
}

TEST_F(Dialogs, ChangedSettingsPersistIntoTheNextRun) {
  Start();
  OpenOptions();
  OpenPage(2);
  TapWindow(Control(2, IDC_COUNT_DOWN));
  TapOk();
  Program().Close();
  ASSERT_EQ(Program().ExitCode(), 0);
  EXPECT_NE(HiveText().find("\"TimerMode\"=dword:00000001"), std::string::npos) << HiveText();
  Start(std::nullopt);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(settings.TimerMode, 1);
}

}  // namespace
