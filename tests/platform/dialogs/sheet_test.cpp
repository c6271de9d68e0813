// The property sheet, with pages like the game's Options: tabs along the bottom, pages made
// when first shown, PSN_APPLY to the pages made when the sheet closes with OK and to none when
// it is cancelled.
#include "dialog_fixture.h"

#include <algorithm>

#include "gdi/inspect.h"
#include "user/controls/combobox.h"
#include "user/dialogs/property_sheet.h"

namespace dialog_test {
namespace {

// ---- Pages as the game writes them ----

struct Values {
  DWORD sound = 1, size = 15, mode = 0, limit = 2;
};
Values values;
DWORD workingSize = 0;
HWND headers[3], soundBox, slider, preview, stopwatch, countDown, limits, description;
std::vector<std::pair<int, UINT>> callbacks;  // page callbacks: page index, message
std::vector<std::pair<int, UINT>> notified;   // page index, notification code
int sheetVersion = COMCTL32_VERSION;          // the sheet callback's answer to PSCB_GETVERSION
int declined = -1;                            // the page whose callback declines it

void MoveHeader(HWND page, int index) {
  headers[index] = GetDlgItem(page, 1000);
  MoveWindow(headers[index], 0, 0, 240, 24, FALSE);
}

bool Applying(int index, LPARAM lParam) {
  UINT code = reinterpret_cast<const NMHDR*>(lParam)->code;
  notified.push_back({index, code});
  return code == PSN_APPLY;
}

INT_PTR CALLBACK GeneralProc(HWND page, UINT message, WPARAM, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      MoveHeader(page, 0);
      soundBox = GetDlgItem(page, 1001);
      if (values.sound == 1) SendMessageW(soundBox, BM_SETCHECK, BST_CHECKED, 0);
      break;
    case WM_PAINT:
      PaintHeader(headers[0], L"Options");
      break;
    case WM_NOTIFY:
      if (Applying(0, lParam))
        values.sound = static_cast<DWORD>(SendMessageW(soundBox, BM_GETCHECK, 0, 0));
      break;
  }
  return 0;
}

void PaintPreview() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(preview, &ps);
  RECT r;
  GetClientRect(preview, &r);
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  FillRect(dc, &r, white);
  DeleteObject(white);
  HPEN frame = CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
  HGDIOBJ old = SelectObject(dc, frame);
  Rectangle(dc, r.left, r.top, r.right, r.bottom);
  SelectObject(dc, old);
  DeleteObject(frame);
  HPEN line = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  old = SelectObject(dc, line);
  float step = static_cast<float>(r.right) / static_cast<float>(workingSize);
  for (DWORD i = 0; i < workingSize; ++i) {
    auto at = static_cast<LONG>(static_cast<float>(i) * step);
    POINT v[2] = {{at, 0}, {at, r.bottom}};
    POINT h[2] = {{0, at}, {r.right, at}};
    Polyline(dc, v, 2);
    Polyline(dc, h, 2);
  }
  SelectObject(dc, old);
  DeleteObject(line);
  EndPaint(preview, &ps);
}

INT_PTR CALLBACK MazeSizeProc(HWND page, UINT message, WPARAM, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      MoveHeader(page, 1);
      workingSize = values.size;
      slider = GetDlgItem(page, 1002);
      preview = GetDlgItem(page, 1004);
      SendMessageW(slider, TBM_SETRANGE, 1, MAKELONG(10, 25));
      SendMessageW(slider, TBM_SETTICFREQ, 1, 0);
      SendMessageW(slider, TBM_SETPOS, 1, static_cast<LPARAM>(workingSize));
      break;
    case WM_HSCROLL:
      if (reinterpret_cast<HWND>(lParam) == slider) {
        workingSize = static_cast<DWORD>(SendMessageW(slider, TBM_GETPOS, 0, 0));
        InvalidateRect(preview, nullptr, TRUE);
        PaintPreview();
      }
      break;
    case WM_PAINT:
      PaintHeader(headers[1], L"Options");
      PaintPreview();
      break;
    case WM_NOTIFY:
      if (Applying(1, lParam)) values.size = workingSize;
      break;
  }
  return 0;
}

void ShowMode(bool down) {
  SetWindowTextW(description, down ? L"Timer counts down from the number of seconds you "
                                     L"specify.\n\nCan you complete the maze before the time "
                                     L"runs out? If not it's Game Over!"
                                   : L"Timer counts up from zero seconds.\n\nUse this mode to "
                                     L"time how long it takes you to complete a maze!");
  EnableWindow(limits, down ? TRUE : FALSE);
}

INT_PTR CALLBACK TimerProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      MoveHeader(page, 2);
      stopwatch = GetDlgItem(page, 1006);
      countDown = GetDlgItem(page, 1007);
      limits = GetDlgItem(page, 1009);
      description = GetDlgItem(page, 1011);
      ShowMode(values.mode == 1);
      SendMessageW(values.mode == 1 ? countDown : stopwatch, BM_SETCHECK, BST_CHECKED, 0);
      SendMessageW(limits, CB_RESETCONTENT, 0, 0);
      wchar_t text[256];
      for (int v = 15; v < 105; v += 15) {
        wsprintfW(text, L"%d Seconds", v);
        SendMessageW(limits, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
      }
      SendMessageW(limits, CB_SETCURSEL, values.limit, 0);
      break;
    }
    case WM_COMMAND:
      if (HIWORD(wParam) == 0 && (LOWORD(wParam) == 1006 || LOWORD(wParam) == 1007))
        ShowMode(LOWORD(wParam) == 1007);
      break;
    case WM_PAINT:
      PaintHeader(headers[2], L"Options");
      break;
    case WM_NOTIFY:
      if (Applying(2, lParam)) {
        if (SendMessageW(stopwatch, BM_GETCHECK, 0, 0) == BST_CHECKED) {
          values.mode = 0;
        } else {
          values.mode = 1;
          values.limit = static_cast<DWORD>(SendMessageW(limits, CB_GETCURSEL, 0, 0));
        }
      }
      break;
  }
  return 0;
}

int CALLBACK SheetCallback(HWND, UINT message, LPARAM) {
  return message == PSCB_GETVERSION ? sheetVersion : 0;
}

UINT CALLBACK PageCallback(HWND, UINT message, PROPSHEETPAGEW* page) {
  callbacks.push_back({static_cast<int>(page->lParam), message});
  return message == PSPCB_CREATE && page->lParam != declined ? 1 : 0;
}

INT_PTR ShowOptions(HINSTANCE instance, HWND parent, UINT start = 0) {
  static const DLGPROC procs[] = {GeneralProc, MazeSizeProc, TimerProc};
  static const wchar_t* titles[] = {L"General", L"Maze Size", L"Timer"};
  PROPSHEETPAGEW pages[3] = {};
  for (int i = 0; i < 3; ++i) {
    pages[i].dwSize = 40;  // the record's size on the handheld
    pages[i].dwFlags = PSP_USETITLE | PSP_USECALLBACK;
    pages[i].hInstance = instance;
    pages[i].pszTemplate = MAKEINTRESOURCEW(113 + i);
    pages[i].pszTitle = titles[i];
    pages[i].pfnDlgProc = procs[i];
    pages[i].lParam = i;
    pages[i].pfnCallback = PageCallback;
  }
  PROPSHEETHEADERW header{};
  header.dwSize = 40;
  header.dwFlags = PSH_PROPSHEETPAGE | PSH_USECALLBACK | PSH_MAXIMIZE;
  header.hwndParent = parent;
  header.hInstance = instance;
  header.pszCaption = L"Zorvat";
  header.nPages = 3;
  header.nStartPage = start;
  header.ppsp = pages;
  header.pfnCallback = SheetCallback;
  return PropertySheetW(&header);
}

class OptionsSheet : public DialogTest {
 protected:
  OptionsSheet() {
    values = Values{};
    callbacks.clear();
    notified.clear();
    sheetVersion = COMCTL32_VERSION;
    declined = -1;
  }
  void Open(UINT start = 0) {
    Run([this, start](HWND main) { return static_cast<int>(ShowOptions(Instance(), main, start)); });
    sheet = ce::user::OpenPropertySheet();
    ASSERT_NE(sheet, nullptr);
  }
  void TapTab(int index) { Tap(CentreOf(*ce::user::SheetTab(sheet, index))); }
  HWND Page(int index) const { return ce::user::SheetPage(sheet, index); }
  std::vector<std::pair<int, UINT>> Notified(UINT code) const {
    std::vector<std::pair<int, UINT>> out;
    for (auto n : notified)
      if (n.second == code) out.push_back(n);
    return out;
  }

  HWND sheet = nullptr;
};

using Notes = std::vector<std::pair<int, UINT>>;

TEST_F(OptionsSheet, FillsTheScreenWithItsCaptionOkAndTheTabsAlongTheBottom) {
  Open();
  Shot("sheet_general");
  RECT r = ScreenRect(sheet);
  EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}), (std::vector<LONG>{0, 26, 240, 320}));
  wchar_t caption[16];
  GetWindowTextW(sheet, caption, 16);
  EXPECT_STREQ(caption, L"Zorvat");
  EXPECT_EQ(Active(), sheet);
  EXPECT_TRUE(Find(sheet)->doneButton);
  EXPECT_FALSE(Find(Main())->enabled);
  EXPECT_EQ(LOWORD(EventsOf(Main(), WM_ACTIVATE).back().wParam), WA_INACTIVE);
  // The tabs side by side along the bottom, the page filling the rest.
  RECT first = *ce::user::SheetTab(sheet, 0), second = *ce::user::SheetTab(sheet, 1);
  EXPECT_EQ(first.bottom, 320);
  EXPECT_EQ(second.left, first.right - 1);
  RECT page = ScreenRect(Page(0));
  EXPECT_EQ((std::vector<LONG>{page.left, page.top, page.right}), (std::vector<LONG>{0, 26, 240}));
  EXPECT_EQ(page.bottom, first.top);
  // The page's header strip, as the page moved and painted it, with its rule on row 23.
  EXPECT_EQ(Pixel(120, 26 + 23), 0x000000u);
  EXPECT_EQ(Pixel(120, 26 + 24), 0xFFFFFFu);

  TapOk();
  ASSERT_TRUE(Program().Finished());
  EXPECT_TRUE(Find(Main())->enabled);
  EXPECT_EQ(Active(), Main());
}

TEST_F(OptionsSheet, AnOlderSheetHasItsTabsAlongTheTop) {
  sheetVersion = 0;
  Open();
  RECT tab = *ce::user::SheetTab(sheet, 0);
  EXPECT_EQ(tab.top, 26);
  EXPECT_EQ(ScreenRect(Page(0)).top, tab.bottom);
  EXPECT_EQ(ScreenRect(Page(0)).bottom, 320);
}

TEST_F(OptionsSheet, PagesAreMadeWhenFirstShownStartingWithTheStartPage) {
  Open();
  EXPECT_EQ(callbacks, (Notes{{0, PSPCB_CREATE}}));
  EXPECT_EQ(Page(1), nullptr);
  EXPECT_EQ(Page(2), nullptr);
  TapTab(2);
  Shot("sheet_timer");
  EXPECT_EQ(callbacks, (Notes{{0, PSPCB_CREATE}, {2, PSPCB_CREATE}}));
  EXPECT_EQ(ce::user::SheetCurrentPage(sheet), 2);
  EXPECT_FALSE(Find(Page(0))->visible);
  EXPECT_TRUE(Find(Page(2))->visible);
  HWND general = Page(0);
  TapTab(0);
  EXPECT_EQ(Page(0), general);  // made once
  EXPECT_EQ(callbacks.size(), 2u);
  EXPECT_EQ(notified, (Notes{{0, PSN_SETACTIVE}, {0, PSN_KILLACTIVE}, {2, PSN_SETACTIVE},
                             {2, PSN_KILLACTIVE}, {0, PSN_SETACTIVE}}));
  TapOk();
  // Every page is released when the sheet is done, made or not.
  EXPECT_EQ(Notes(callbacks.begin() + 2, callbacks.end()),
            (Notes{{0, PSPCB_RELEASE}, {1, PSPCB_RELEASE}, {2, PSPCB_RELEASE}}));
}

TEST_F(OptionsSheet, TheStartPageComesFirst) {
  Open(2);
  EXPECT_EQ(callbacks, (Notes{{2, PSPCB_CREATE}}));
  EXPECT_EQ(ce::user::SheetCurrentPage(sheet), 2);
}

TEST_F(OptionsSheet, OkAppliesEveryPageMadeAndNoOther) {
  Open();
  Tap(CentreOf(soundBox));  // sound off
  TapTab(2);
  Tap(CentreOf(countDown));
  EXPECT_TRUE(Find(limits)->enabled);
  Tap(CentreOf(limits));
  Shot("sheet_timer_list");
  Tap(CentreOf(*ce::user::ComboListItem(limits, 4)));
  Shot("sheet_timer_chosen");
  notified.clear();
  TapOk();
  ASSERT_TRUE(Program().Finished());
  EXPECT_EQ(Program().ExitCode(), 1);
  EXPECT_EQ(notified, (Notes{{2, PSN_KILLACTIVE}, {0, PSN_APPLY}, {2, PSN_APPLY}}));
  EXPECT_EQ(values.sound, 0u);
  EXPECT_EQ(values.size, 15u);  // the page never shown stored nothing
  EXPECT_EQ(values.mode, 1u);
  EXPECT_EQ(values.limit, 4u);
}

TEST_F(OptionsSheet, CancelOrClosingAppliesNothing) {
  for (bool escape : {true, false}) {
    SCOPED_TRACE(escape);
    values = Values{};
    notified.clear();
    Open();
    TapTab(1);
    Shot("sheet_maze_size");
    RECT bar = ScreenRect(slider);
    Program().Press(bar.right - 8, bar.top + 12);  // pages up to the end while held
    Program().Advance(2000);
    Program().Release(bar.right - 8, bar.top + 12);
    EXPECT_EQ(workingSize, 25u);
    if (escape) {
      Key(VK_ESCAPE);
    } else {
      Program().Close();  // the system closes the program, and the sheet with its window
    }
    ASSERT_TRUE(Program().Finished());
    EXPECT_EQ(Program().ExitCode(), 0);
    EXPECT_TRUE(Notified(PSN_APPLY).empty());
    EXPECT_EQ(values.size, 15u);
    if (escape) {
      EXPECT_EQ(Notified(PSN_RESET), (Notes{{0, PSN_RESET}, {1, PSN_RESET}}));
    }
  }
}

TEST_F(OptionsSheet, APageItsCallbackDeclinesIsNotMadeAndLosesItsTab) {
  declined = 1;
  Open();
  RECT general = *ce::user::SheetTab(sheet, 0);
  TapTab(1);
  EXPECT_EQ(Page(1), nullptr);
  EXPECT_EQ(ce::user::SheetCurrentPage(sheet), 0);
  EXPECT_FALSE(ce::user::SheetTab(sheet, 1).has_value());
  EXPECT_EQ(ce::user::SheetTab(sheet, 2)->left, general.right - 1);
  TapTab(2);
  EXPECT_EQ(ce::user::SheetCurrentPage(sheet), 2);
}

TEST_F(OptionsSheet, TabMovesTheFocusOnThePageShownAndEnterIsOk) {
  values.mode = 1;
  Open(2);
  for (HWND expected : {countDown, limits, countDown}) {
    Key(VK_TAB);
    EXPECT_EQ(GetFocus(), expected);
  }
  Tap(CentreOf(stopwatch));
  Key(VK_TAB);  // the list is disabled now: the checked button is the only tab stop
  EXPECT_EQ(GetFocus(), stopwatch);
  Shot("sheet_timer_focus");
  TapTab(0);
  EXPECT_NE(GetFocus(), stopwatch);  // the focus left the hidden page
  Key(VK_RETURN);
  ASSERT_TRUE(Program().Finished());
  EXPECT_EQ(Program().ExitCode(), 1);
  EXPECT_EQ(values.mode, 0u);
}

TEST_F(OptionsSheet, CtrlTabTurnsThePagesRoundAndCtrlShiftTabBack) {
  constexpr int kCtrl = ce::InputEvent::kControl, kShift = ce::InputEvent::kShift;
  struct Case {
    int declinedPage;
    int modifiers;
    std::vector<int> pages;  // shown after each key
  };
  for (const Case& c : {Case{-1, kCtrl, {1, 2, 0, 1}}, Case{-1, kCtrl | kShift, {2, 1, 0, 2}},
                        Case{1, kCtrl, {2, 0, 2}}, Case{1, kCtrl | kShift, {2, 0, 2}}}) {
    SCOPED_TRACE(testing::Message() << "declined " << c.declinedPage << ", keys " << c.modifiers);
    declined = c.declinedPage;
    notified.clear();
    Open();
    int shown = 0;
    for (int page : c.pages) {
      Key(VK_TAB, c.modifiers);
      EXPECT_EQ(ce::user::SheetCurrentPage(sheet), page);
      // The page left gives up being active, as for a tap on a tab.
      EXPECT_EQ(Notes(notified.end() - 2, notified.end()),
                (Notes{{shown, PSN_KILLACTIVE}, {page, PSN_SETACTIVE}}));
      shown = page;
    }
    Key(VK_ESCAPE);
    ASSERT_TRUE(Program().Finished());
  }
}

// The whole sheet with the keys alone: Ctrl+Tab to a page, Tab to a control, the keys that
// change it, Enter to keep the changes.
TEST_F(OptionsSheet, EverySettingCanBeChangedWithTheKeys) {
  Open();
  Key(VK_TAB);
  EXPECT_EQ(GetFocus(), soundBox);
  Key(VK_SPACE);  // sound off
  Key(VK_TAB, ce::InputEvent::kControl);
  Key(VK_TAB);
  EXPECT_EQ(GetFocus(), slider);
  Key(VK_RIGHT);
  Key(VK_RIGHT);
  EXPECT_EQ(workingSize, 17u);  // the page followed the trackbar at once
  Key(VK_NEXT);
  EXPECT_EQ(workingSize, 20u);
  Key(VK_TAB, ce::InputEvent::kControl);
  Key(VK_TAB);
  EXPECT_EQ(GetFocus(), stopwatch);
  Key(VK_SPACE);  // the page's own command: the list stays disabled in stopwatch mode
  EXPECT_FALSE(Find(limits)->enabled);
  Key(VK_DOWN);  // the next radio button of the group, selected as the focus comes to it
  EXPECT_EQ(GetFocus(), countDown);
  EXPECT_TRUE(Find(limits)->enabled);
  Key(VK_TAB);
  EXPECT_EQ(GetFocus(), limits);
  Key(VK_DOWN);
  Key(VK_RETURN);
  ASSERT_TRUE(Program().Finished());
  EXPECT_EQ(Program().ExitCode(), 1);
  EXPECT_EQ(values.sound, 0u);
  EXPECT_EQ(values.size, 20u);
  EXPECT_EQ(values.mode, 1u);
  EXPECT_EQ(values.limit, 3u);
}

TEST_F(OptionsSheet, OpeningAndClosingManyTimesLeavesNoGraphicsObjects) {
  constexpr int kTimes = 5;
  int before = -1, after = -1;
  Run([&](HWND main) {
    before = ce::gdi::LiveObjectCount();
    for (int i = 0; i < kTimes; ++i) ShowOptions(Instance(), main);
    after = ce::gdi::LiveObjectCount();
    return 0;
  });
  for (int i = 0; i < kTimes; ++i) {
    sheet = ce::user::OpenPropertySheet();
    TapTab(1);
    TapTab(2);
    Tap(CentreOf(limits));
    Tap(CentreOf(limits));
    TapOk();
  }
  ASSERT_TRUE(Program().Finished());
  EXPECT_EQ(after, before);
}

TEST_F(OptionsSheet, BadHeadersAreRefused) {
  Run([&](HWND main) {
    PROPSHEETHEADERW header{};
    header.dwFlags = PSH_PROPSHEETPAGE;
    header.hwndParent = main;
    int refused = PropertySheetW(nullptr) == -1;
    refused += PropertySheetW(&header) == -1;  // no pages
    PROPSHEETPAGEW page{};
    page.hInstance = Instance();
    page.pszTemplate = MAKEINTRESOURCEW(999);  // no such template
    header.nPages = 1;
    header.ppsp = &page;
    refused += PropertySheetW(&header) == -1;
    return refused;
  });
  EXPECT_EQ(Program().ExitCode(), 3);
  EXPECT_TRUE(Find(Main())->enabled);
}

}  // namespace
}  // namespace dialog_test
