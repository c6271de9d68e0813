// Dialogs from templates: dialog units, the modal loop, WM_INITDIALOG, painting, the shell's
// full-screen dialogs and the keys.
#include "dialog_fixture.h"

#include "gdi/inspect.h"
#include "shell/nav_bar.h"
#include "text/font.h"
#include "user/message_box.h"

namespace dialog_test {
namespace {

constexpr int kCheck = 0x0003;  // BS_AUTOCHECKBOX

// A procedure like the game's About dialog: full screen with "ok", the header strip moved to
// the top and painted by the dialog, OK ending it.
HWND aboutHeader = nullptr;
INT_PTR CALLBACK AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      SHINITDLGINFO info{SHIDIM_FLAGS, dialog,
                         SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN};
      SHInitDialog(&info);
      SetWindowTextW(dialog, L"Zorvat");
      aboutHeader = GetDlgItem(dialog, 1000);
      MoveWindow(aboutHeader, 0, 0, 240, 24, FALSE);
      return TRUE;
    }
    case WM_PAINT:
      PaintHeader(aboutHeader, L"About");
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      return 0;
  }
  return 0;
}

int MulDiv(int a, int b, int c) { return (a * b + c / 2) / c; }

using Dialog = DialogTest;

TEST_F(Dialog, TemplateUnitsBecomePixelsByTheFontsBaseUnits) {
  TemplateBuilder t(WS_POPUP | WS_VISIBLE, 101, 57);
  t.Control(u"static", u"x", 7, SS_LEFT, 5, 15, 33, 9);
  LPCDLGTEMPLATEW tmpl = t.Get();
  HWND dialog = nullptr;
  Run([&](HWND main) {
    dialog = CreateDialogIndirectParamW(Instance(), tmpl, main, RecordingProc, 0);
    return MessageLoop();
  });
  // The template's 8 points are the device's 11-pixel face; its base units are the average
  // width of the 52 letters and the height.
  ce::text::Font font = ce::text::Font::Match(-11, 400);
  int baseX = (font.Measure(L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") + 26) / 52;
  int baseY = font.Height();
  RECT d = ScreenRect(dialog);
  // A popup's position counts from its owner's client area, which starts below the bar.
  EXPECT_EQ(d.left, 0);
  EXPECT_EQ(d.top, 26);
  EXPECT_EQ(d.right - d.left, MulDiv(101, baseX, 4));
  EXPECT_EQ(d.bottom - d.top, MulDiv(57, baseY, 8));
  ce::user::Window* control = Find(GetDlgItem(dialog, 7));
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->rect.left, MulDiv(5, baseX, 4));
  EXPECT_EQ(control->rect.top, MulDiv(15, baseY, 8));
  EXPECT_EQ(control->Width(), MulDiv(33, baseX, 4));
  EXPECT_EQ(control->Height(), MulDiv(9, baseY, 8));
  EXPECT_EQ(SendMessageW(dialog, WM_GETFONT, 0, 0), SendMessageW(GetDlgItem(dialog, 7), WM_GETFONT, 0, 0));
}

TEST_F(Dialog, ModalLoopDisablesAndDeactivatesTheOwnerKeepsTimersAndReturnsTheResult) {
  TemplateBuilder t(WS_POPUP, 100, 60);
  LPCDLGTEMPLATEW tmpl = t.Get();
  answer = [](HWND h, UINT m, WPARAM w, LPARAM) -> std::optional<INT_PTR> {
    if (m == WM_COMMAND && LOWORD(w) == IDOK) return EndDialog(h, 42);
    return std::nullopt;
  };
  Run([&](HWND main) {
    SetTimer(main, 1, 100, nullptr);
    return static_cast<int>(DialogBoxIndirectParamW(Instance(), tmpl, main, RecordingProc, 5));
  });
  HWND dialog = Active();
  ASSERT_NE(dialog, Main());
  EXPECT_FALSE(Find(Main())->enabled);
  ASSERT_FALSE(EventsOf(Main(), WM_ACTIVATE).empty());
  EXPECT_EQ(LOWORD(EventsOf(Main(), WM_ACTIVATE).back().wParam), WA_INACTIVE);
  EXPECT_EQ(EventsOf(dialog, WM_INITDIALOG).at(0).lParam, 5);

  Program().Advance(350);
  EXPECT_EQ(EventsOf(Main(), WM_TIMER).size(), 3u);
  Key(VK_ESCAPE);  // IDCANCEL, which this dialog ignores
  EXPECT_FALSE(Program().Finished());

  Key(VK_RETURN);
  ASSERT_TRUE(Program().Finished());
  EXPECT_EQ(Program().ExitCode(), 42);
  EXPECT_EQ(Find(dialog), nullptr);
  EXPECT_TRUE(Find(Main())->enabled);
  EXPECT_EQ(Active(), Main());
  // The owner took input again before the dialog went, so the activation came back to it.
  auto order = [&](HWND h, UINT m) {
    for (size_t i = 0; i < events.size(); ++i)
      if (events[i].hwnd == h && events[i].message == m) return i;
    return events.size();
  };
  EXPECT_LT(order(Main(), WM_ENABLE), order(dialog, WM_DESTROY));
  EXPECT_EQ(LOWORD(EventsOf(Main(), WM_ACTIVATE).back().wParam), WA_ACTIVE);
}

TEST_F(Dialog, QuitMessageEndsTheModalLoopAndIsPutBack) {
  TemplateBuilder t(WS_POPUP, 100, 60);
  LPCDLGTEMPLATEW tmpl = t.Get();
  Run([&](HWND main) {
    SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(7); });
    INT_PTR result = DialogBoxIndirectParamW(Instance(), tmpl, main, RecordingProc, 0);
    return static_cast<int>(result) * 100 + MessageLoop();
  });
  Program().Advance(100);
  ASSERT_TRUE(Program().Finished());
  EXPECT_EQ(Program().ExitCode(), 7);
  EXPECT_TRUE(Find(Main())->enabled);
}

TEST_F(Dialog, InitDialogNamesTheFirstTabStopAndItsAnswerDecidesTheFocus) {
  TemplateBuilder t(WS_POPUP | WS_VISIBLE, 100, 60);
  t.Control(u"static", u"label", 10, SS_LEFT, 0, 0, 40, 10)
      .Control(u"button", u"hidden", 11, kCheck | WS_TABSTOP, 0, 10, 40, 10)
      .Hidden()
      .Control(u"button", u"disabled", 12, kCheck | WS_TABSTOP | WS_DISABLED, 0, 20, 40, 10)
      .Control(u"button", u"first", 13, kCheck | WS_TABSTOP, 0, 30, 40, 10)
      .Control(u"button", u"second", 14, kCheck | WS_TABSTOP, 0, 40, 40, 10);
  LPCDLGTEMPLATEW tmpl = t.Get();
  for (BOOL focus : {TRUE, FALSE}) {
    SCOPED_TRACE(focus);
    events.clear();
    answer = [focus](HWND, UINT m, WPARAM, LPARAM) -> std::optional<INT_PTR> {
      if (m == WM_INITDIALOG) return focus;
      return std::nullopt;
    };
    HWND dialog = nullptr;
    Run([&](HWND main) {
      dialog = CreateDialogIndirectParamW(Instance(), tmpl, main, RecordingProc, 77);
      return MessageLoop();
    });
    auto init = EventsOf(dialog, WM_INITDIALOG);
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(reinterpret_cast<HWND>(init[0].wParam), GetDlgItem(dialog, 13));
    EXPECT_EQ(init[0].lParam, 77);
    EXPECT_EQ(GetFocus(), focus ? GetDlgItem(dialog, 13) : nullptr);
    // The controls were made, in the template's order, before WM_INITDIALOG.
    EXPECT_EQ(GetDlgCtrlID(GetDlgItem(dialog, 14)), 14);
  }
}

TEST_F(Dialog, EndedByItsInitDialogItIsNeverShownAndTheOwnerStaysEnabled) {
  TemplateBuilder t(WS_POPUP, 100, 60);
  LPCDLGTEMPLATEW tmpl = t.Get();
  answer = [](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<INT_PTR> {
    if (m == WM_INITDIALOG) EndDialog(h, 9);
    return std::nullopt;
  };
  Run([&](HWND main) {
    return static_cast<int>(DialogBoxIndirectParamW(Instance(), tmpl, main, RecordingProc, 0));
  });
  ASSERT_TRUE(Program().Finished());
  EXPECT_EQ(Program().ExitCode(), 9);
  EXPECT_TRUE(EventsOf(Main(), WM_ENABLE).empty());
  EXPECT_EQ(LOWORD(EventsOf(Main(), WM_ACTIVATE).back().wParam), WA_ACTIVE);
}

TEST_F(Dialog, BadTemplatesAndOwnersAreRefused) {
  Run([&](HWND main) {
    const uint32_t extended[] = {0xFFFF0001u, 0, 0, 0, 0, 0};  // DLGTEMPLATEEX is not read
    TemplateBuilder unknown(WS_POPUP, 10, 10);
    unknown.Control(u"NoSuchClass", u"", 1, 0, 0, 0, 5, 5);
    int failures = 0;
    failures += DialogBoxIndirectParamW(Instance(), reinterpret_cast<LPCDLGTEMPLATEW>(extended),
                                        main, RecordingProc, 0) == -1;
    failures += DialogBoxIndirectParamW(Instance(), unknown.Get(), main, RecordingProc, 0) == -1;
    failures += DialogBoxIndirectParamW(Instance(), unknown.Get(), reinterpret_cast<HWND>(4),
                                        RecordingProc, 0) == 0;
    failures += CreateDialogIndirectParamW(Instance(), unknown.Get(), main, RecordingProc, 0) ==
                nullptr;
    return failures;
  });
  EXPECT_EQ(Program().ExitCode(), 4);
  EXPECT_TRUE(Find(Main())->enabled);
}

// The dialog's procedure paints first; the dialog's own painting is its white background, and a
// static the procedure painted through BeginPaint on it is not painted over afterwards.
TEST_F(Dialog, PaintsWhiteAfterItsProcedureAndLeavesAPaintedStaticAlone) {
  TemplateBuilder t(WS_POPUP | WS_VISIBLE, 160, 100);
  t.Control(u"static", u"Header text", 1000, SS_LEFT, 0, 0, 100, 15)
      .Control(u"static", u"", 1001, SS_LEFT | WS_BORDER, 10, 30, 40, 40);
  LPCDLGTEMPLATEW tmpl = t.Get();
  int paints = 0;
  answer = [&paints](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<INT_PTR> {
    if (m != WM_PAINT) return std::nullopt;
    ++paints;
    PAINTSTRUCT ps;
    HWND header = GetDlgItem(h, 1000);
    HDC dc = BeginPaint(header, &ps);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &ps.rcPaint, red);
    DeleteObject(red);
    EndPaint(header, &ps);
    return 0;
  };
  HWND dialog = nullptr;
  Run([&](HWND main) {
    dialog = CreateDialogIndirectParamW(Instance(), tmpl, main, RecordingProc, 0);
    return MessageLoop();
  });
  RECT header = ScreenRect(GetDlgItem(dialog, 1000));
  RECT bordered = ScreenRect(GetDlgItem(dialog, 1001));
  RECT d = ScreenRect(dialog);
  auto check = [&] {
    for (int y = header.top; y < header.bottom; ++y)
      for (int x = header.left; x < header.right; ++x) ASSERT_EQ(Pixel(x, y), 0xFF0000u) << x << "," << y;
    EXPECT_EQ(Pixel(d.right - 2, d.bottom - 2), 0xFFFFFFu);
    EXPECT_EQ(Pixel(bordered.left, bordered.top + 5), 0x000000u);
    EXPECT_EQ(Pixel(bordered.right - 1, bordered.bottom - 1), 0x000000u);
    EXPECT_EQ(Pixel(bordered.left + 5, bordered.top + 5), 0xFFFFFFu);
  };
  check();
  EXPECT_EQ(paints, 1);
  Do([&] { InvalidateRect(dialog, nullptr, TRUE); });
  EXPECT_EQ(paints, 2);
  check();
}

// SetFocus activates the top-level window of the window it is given, shown or not.
TEST_F(Dialog, FocusIntoAHiddenDialogActivatesIt) {
  TemplateBuilder t(WS_POPUP, 100, 60);
  t.Control(u"button", u"first", 13, kCheck | WS_TABSTOP, 0, 30, 40, 10);
  LPCDLGTEMPLATEW tmpl = t.Get();
  HWND dialog = nullptr;
  Run([&](HWND main) {
    dialog = CreateDialogIndirectParamW(Instance(), tmpl, main, RecordingProc, 0);
    return MessageLoop();
  });
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Active(), Main());
  Do([&] { SetFocus(GetDlgItem(dialog, 13)); });
  EXPECT_EQ(Active(), dialog);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 13));
}

TEST_F(Dialog, SetWindowTextSetsTheCaptionThatTheNavigationBarShows) {
  TemplateBuilder t(WS_POPUP | WS_VISIBLE, 100, 60, 8, u"First");
  LPCDLGTEMPLATEW tmpl = t.Get();
  HWND dialog = nullptr;
  Run([&](HWND main) {
    dialog = CreateDialogIndirectParamW(Instance(), tmpl, main, RecordingProc, 0);
    return MessageLoop();
  });
  wchar_t text[16];
  EXPECT_EQ(GetWindowTextW(dialog, text, 16), 5);
  EXPECT_STREQ(text, L"First");
  // The bar's caption area before and after a new, longer caption.
  auto ink = [&] {
    int n = 0;
    for (int y = 0; y < ce::shell::kNavBarHeight; ++y)
      for (int x = 0; x < 150; ++x) n += Pixel(x, y) == 0xFFFFFFu;
    return n;
  };
  int before = ink();
  Do([&] { SetWindowTextW(dialog, L"A much longer caption"); });
  EXPECT_GT(ink(), before);
  EXPECT_EQ(GetWindowTextW(dialog, text, 7), 6);
  EXPECT_STREQ(text, L"A much");
  EXPECT_EQ(EventsOf(dialog, WM_SETTEXT).size(), 1u);
}

using AboutDialog = DialogTest;

TEST_F(AboutDialog, FillsTheScreenBelowTheBarWithOkThereAndItsImagesAtTheirSizes) {
  HWND dialog = nullptr;
  Run([&](HWND main) {
    return static_cast<int>(
        DialogBoxIndirectParamW(Instance(), GameTemplate(Instance(), 112), main, AboutProc, 0));
  });
  Shot("about");
  dialog = Active();
  RECT d = ScreenRect(dialog);
  EXPECT_EQ((std::vector<LONG>{d.left, d.top, d.right, d.bottom}),
            (std::vector<LONG>{0, 26, 240, 320}));
  wchar_t caption[16];
  GetWindowTextW(dialog, caption, 16);
  EXPECT_STREQ(caption, L"Zorvat");
  EXPECT_TRUE(Find(dialog)->doneButton);
  // The header strip as the procedure moved it, the icon at 32 x 32, the separator bitmap at
  // its own 220 x 2.
  RECT header = ScreenRect(GetDlgItem(dialog, 1000));
  EXPECT_EQ(header.right - header.left, 240);
  EXPECT_EQ(header.bottom - header.top, 24);
  EXPECT_EQ(Pixel(100, 26 + 23), 0x000000u);  // the rule
  std::vector<ce::user::Window*> images;
  for (ce::user::Window* c : Find(dialog)->children)
    if ((c->style & 0x1F) == SS_ICON || (c->style & 0x1F) == SS_BITMAP) images.push_back(c);
  ASSERT_EQ(images.size(), 3u);
  for (ce::user::Window* c : images) {
    bool icon = (c->style & 0x1F) == SS_ICON;
    EXPECT_EQ(c->Width(), icon ? 32 : 220);
    EXPECT_EQ(c->Height(), icon ? 32 : 2);
    POINT o = c->ScreenOrigin();
    EXPECT_TRUE(Ink(Pixel(o.x + c->Width() / 2, o.y + c->Height() / 2)));
  }

  Key(VK_ESCAPE);  // the About dialog answers only IDOK
  EXPECT_FALSE(Program().Finished());
  TapOk();
  ASSERT_TRUE(Program().Finished());
  EXPECT_EQ(Program().ExitCode(), IDOK);
}

TEST_F(AboutDialog, OpeningAndClosingManyTimesLeavesNoGraphicsObjects) {
  constexpr int kTimes = 30;
  int before = -1, after = -1;
  Run([&](HWND main) {
    before = ce::gdi::LiveObjectCount();
    for (int i = 0; i < kTimes; ++i)
      DialogBoxIndirectParamW(Instance(), GameTemplate(Instance(), 112), main, AboutProc, 0);
    after = ce::gdi::LiveObjectCount();
    return 0;
  });
  for (int i = 0; i < kTimes; ++i) TapOk();
  ASSERT_TRUE(Program().Finished());
  EXPECT_EQ(after, before);
}

// Enter gives the focused push button's command, else the default button's, else IDOK; Escape
// gives IDCANCEL; Tab moves the focus round the tab stops in template order.
TEST_F(Dialog, KeysSendTheDefaultCommandsAndTabMovesTheFocus) {
  constexpr int kPush = BS_PUSHBUTTON, kDefault = BS_DEFPUSHBUTTON;
  struct Case {
    bool defaultButton;
    int focusPush;  // a push button focused first (its id), or 0
    WORD expected;
  };
  for (Case c : {Case{false, 0, IDOK}, Case{true, 0, 5}, Case{true, 6, 6}}) {
    SCOPED_TRACE(c.expected);
    TemplateBuilder t(WS_POPUP | WS_VISIBLE, 120, 80);
    t.Control(u"button", u"One", 20, kCheck | WS_TABSTOP, 0, 0, 60, 12)
        .Control(u"button", u"Off", 21, kCheck | WS_TABSTOP | WS_DISABLED, 0, 12, 60, 12)
        .Control(u"button", u"Two", 22, kCheck | WS_TABSTOP, 0, 24, 60, 12)
        .Control(u"button", u"Go", 5, (c.defaultButton ? kDefault : kPush), 0, 40, 40, 14)
        .Control(u"button", u"Other", 6, kPush | WS_TABSTOP, 50, 40, 40, 14);
    LPCDLGTEMPLATEW tmpl = t.Get();
    events.clear();
    HWND dialog = nullptr;
    Run([&](HWND main) {
      return static_cast<int>(DialogBoxIndirectParamW(Instance(), tmpl, main, RecordingProc, 0));
    });
    dialog = Active();
    if (c.focusPush != 0) Do([&] { SetFocus(GetDlgItem(dialog, c.focusPush)); });
    Key(VK_RETURN);
    auto commands = EventsOf(dialog, WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(LOWORD(commands[0].wParam), c.expected);
    Key(VK_ESCAPE);
    commands = EventsOf(dialog, WM_COMMAND);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(LOWORD(commands[1].wParam), IDCANCEL);
  }
  // The tab stops of the last dialog: One, Two, Other, and round again; the focused check box
  // shows the focus frame.
  HWND dialog = Active();
  Do([&] { SetFocus(nullptr); });
  RECT one = ScreenRect(GetDlgItem(dialog, 20));
  auto inkOf = [&](const RECT& r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += Ink(Pixel(x, y));
    return n;
  };
  int unfocused = inkOf(one);
  for (int id : {20, 22, 6, 20}) {
    Key(VK_TAB);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, id));
  }
  EXPECT_GT(inkOf(one), unfocused);
}

TEST_F(Dialog, MessageBoxKeysAreOkAndItsCancel) {
  // Escape answers Cancel where the box has one, and OK where it has not.
  struct Case {
    UINT type;
    int key;
    int result;
  };
  for (Case c : {Case{MB_OK, VK_RETURN, IDOK}, Case{MB_OK, VK_ESCAPE, IDOK},
                 Case{MB_OKCANCEL, VK_ESCAPE, IDCANCEL}, Case{MB_OKCANCEL, VK_RETURN, IDOK}}) {
    SCOPED_TRACE(c.key);
    Run([&](HWND main) { return MessageBoxW(main, L"Text", L"Caption", c.type); });
    Key(c.key);
    ASSERT_TRUE(Program().Finished());
    EXPECT_EQ(Program().ExitCode(), c.result);
  }
}

}  // namespace
}  // namespace dialog_test
