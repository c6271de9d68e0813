// The standard controls in a dialog, driven by the stylus and by their messages.
#include "dialog_fixture.h"

#include <algorithm>

#include "text/font.h"
#include "user/controls/combobox.h"

namespace dialog_test {
namespace {

constexpr DWORD kCheckBox = BS_CHECKBOX, kAutoCheck = BS_AUTOCHECKBOX,
                kAutoRadio = BS_AUTORADIOBUTTON, kGroupBox = BS_GROUPBOX;

class Controls : public DialogTest {
 protected:
  void Open(TemplateBuilder& t) {
    tmpl_ = t.Get();
    Run([this](HWND main) {
      SetTimer(main, 1, 100, nullptr);
      dialog = CreateDialogIndirectParamW(Instance(), tmpl_, main, RecordingProc, 0);
      return MessageLoop();
    });
    ASSERT_NE(dialog, nullptr);
  }
  HWND Item(int id) const { return GetDlgItem(dialog, id); }

  // The smallest rectangle holding a control's pixels other than white, in its coordinates.
  RECT InkBounds(HWND control, std::optional<uint32_t> only = std::nullopt) const {
    RECT r = ScreenRect(control);
    RECT ink{r.right, r.bottom, r.left, r.top};
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        uint32_t p = Pixel(x, y);
        if (!Ink(p) || (only && p != *only)) continue;
        ink = RECT{std::min(ink.left, LONG{x}), std::min(ink.top, LONG{y}),
                   std::max(ink.right, LONG{x + 1}), std::max(ink.bottom, LONG{y + 1})};
      }
    return RECT{ink.left - r.left, ink.top - r.top, ink.right - r.left, ink.bottom - r.top};
  }
  int InkCount(const RECT& screen, std::optional<uint32_t> only = std::nullopt) const {
    int n = 0;
    for (int y = screen.top; y < screen.bottom; ++y)
      for (int x = screen.left; x < screen.right; ++x)
        n += Ink(Pixel(x, y)) && (!only || Pixel(x, y) == *only);
    return n;
  }
  // The notifications the dialog received from a control (WM_COMMAND), by code.
  std::vector<WORD> Notifications(int id) const {
    std::vector<WORD> codes;
    for (const Event& e : EventsOf(dialog, WM_COMMAND))
      if (LOWORD(e.wParam) == id) codes.push_back(HIWORD(e.wParam));
    return codes;
  }
  LRESULT Send(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    LRESULT result = 0;
    Do([&] { result = SendMessageW(Item(id), message, wParam, lParam); });
    return result;
  }

  HWND dialog = nullptr;

 private:
  LPCDLGTEMPLATEW tmpl_ = nullptr;
};

int LineHeight() { return ce::text::Font::Match(-11, 400).Height(); }

// ---- Static ----

TEST_F(Controls, StaticTextIsPlacedByItsStyleWrappedAtWordsAndBrokenAtLineFeeds) {
  TemplateBuilder t(WS_POPUP | WS_VISIBLE, 160, 200);
  t.Control(u"static", u"Ab", 1, SS_LEFT, 0, 0, 100, 12)
      .Control(u"static", u"Ab", 2, SS_CENTER, 0, 12, 100, 12)
      .Control(u"static", u"Ab", 3, SS_RIGHT, 0, 24, 100, 12)
      .Control(u"static", u"one two three four five six", 4, SS_LEFT, 0, 40, 30, 60)
      .Control(u"static", u"one\ntwo", 5, SS_LEFT, 0, 100, 100, 30)
      .Control(u"static", u"one two", 6, SS_LEFT, 0, 130, 100, 30);
  Open(t);
  int width = ScreenRect(Item(1)).right - ScreenRect(Item(1)).left;
  RECT left = InkBounds(Item(1)), centre = InkBounds(Item(2)), right = InkBounds(Item(3));
  EXPECT_LE(left.left, 1);
  EXPECT_GE(right.right, width - 1);
  EXPECT_LE(std::abs((centre.left + centre.right) - width), 2);
  EXPECT_EQ(centre.right - centre.left, left.right - left.left);

  int line = LineHeight();
  RECT wrapped = InkBounds(Item(4));
  EXPECT_GT(wrapped.bottom - wrapped.top, 2 * line);  // three lines or more
  EXPECT_LE(wrapped.right, ScreenRect(Item(4)).right - ScreenRect(Item(4)).left);
  RECT broken = InkBounds(Item(5)), single = InkBounds(Item(6));
  EXPECT_GT(broken.bottom - broken.top, line);
  EXPECT_LT(single.bottom - single.top, line);
}

TEST_F(Controls, StaticRepaintsOnNewTextAndTurnsGreyWhenDisabled) {
  TemplateBuilder t(WS_POPUP | WS_VISIBLE, 160, 60);
  t.Control(u"static", u"Short", 1, SS_LEFT, 0, 0, 150, 12);
  Open(t);
  RECT area = ScreenRect(Item(1));
  int before = InkCount(area);
  Do([&] { SetWindowTextW(Item(1), L"A rather longer text"); });
  EXPECT_GT(InkCount(area), before);
  EXPECT_GT(InkCount(area, 0x000000), 0);
  Do([&] { EnableWindow(Item(1), FALSE); });
  EXPECT_EQ(InkCount(area, 0x000000), 0);
  EXPECT_GT(InkCount(area, 0x808080), 0);
}

TEST_F(Controls, ImageStaticsTakeTheSizeOfTheirResource) {
  TemplateBuilder t(WS_POPUP | WS_VISIBLE, 160, 60);
  t.ImageControl(u"static", 101, 1, SS_ICON, 0, 0, 20, 20)
      .ImageControl(u"static", 104, 2, SS_BITMAP, 0, 30, 10, 10)
      .ImageControl(u"static", 999, 3, SS_ICON, 40, 0, 20, 20);
  Open(t);
  RECT icon = ScreenRect(Item(1)), bitmap = ScreenRect(Item(2));
  EXPECT_EQ(icon.right - icon.left, 32);
  EXPECT_EQ(icon.bottom - icon.top, 32);
  EXPECT_EQ(bitmap.right - bitmap.left, 220);
  EXPECT_EQ(bitmap.bottom - bitmap.top, 2);
  EXPECT_EQ(InkCount(bitmap, 0x000000), 440);
  // The emblem is drawn over white: its corners stay white, its middle is blue.
  EXPECT_EQ(Pixel(icon.left, icon.top), 0xFFFFFFu);
  uint32_t middle = Pixel(icon.left + 16, icon.top + 4);
  EXPECT_GT(middle & 0xFF, (middle >> 16) & 0xFF);
  // A missing icon leaves the control as the template made it, blank.
  EXPECT_EQ(InkCount(ScreenRect(Item(3))), 0);
}

// ---- Buttons ----

TEST_F(Controls, CheckBoxToggledByATapThatEndsOnIt) {
  TemplateBuilder t(WS_POPUP | WS_VISIBLE, 160, 60);
  t.Control(u"button", u"Auto", 1, kAutoCheck | WS_TABSTOP, 0, 0, 80, 12)
      .Control(u"button", u"Manual", 2, kCheckBox, 0, 20, 80, 12);
  Open(t);
  RECT box = ScreenRect(Item(1));
  box.right = box.left + 13;
  int empty = InkCount(box);
  Tap(CentreOf(Item(1)));
  EXPECT_EQ(Send(1, BM_GETCHECK), BST_CHECKED);
  EXPECT_GT(InkCount(box), empty);
  EXPECT_EQ(Notifications(1), std::vector<WORD>{BN_CLICKED});
  EXPECT_EQ(GetFocus(), Item(1));
  // Pressed and slid off before the release: nothing.
  POINT c = CentreOf(Item(1));
  Program().Press(c.x, c.y);
  Program().Move(c.x + 200, c.y);
  Program().Release(c.x + 200, c.y);
  EXPECT_EQ(Send(1, BM_GETCHECK), BST_CHECKED);
  EXPECT_EQ(Notifications(1).size(), 1u);
  Tap(c);
  EXPECT_EQ(Send(1, BM_GETCHECK), BST_UNCHECKED);
  EXPECT_EQ(InkCount(box), empty);
  // A check box that is not automatic tells its parent and leaves its state to it.
  Tap(CentreOf(Item(2)));
  EXPECT_EQ(Notifications(2), std::vector<WORD>{BN_CLICKED});
  EXPECT_EQ(Send(2, BM_GETCHECK), BST_UNCHECKED);
  Send(2, BM_SETCHECK, BST_CHECKED);
  EXPECT_EQ(Send(2, BM_GETCHECK), BST_CHECKED);
}

TEST_F(Controls, AutomaticRadioButtonClearsTheOthersOfItsGroupOnly) {
  TemplateBuilder t(WS_POPUP | WS_VISIBLE, 160, 100);
  t.Control(u"static", u"", 9, SS_LEFT | WS_GROUP, 0, 0, 10, 5)
      .Control(u"button", u"A", 1, kAutoRadio, 0, 10, 60, 12)
      .Control(u"button", u"B", 2, kAutoRadio, 0, 22, 60, 12)
      .Control(u"button", u"C", 3, kAutoRadio | WS_GROUP, 0, 40, 60, 12)
      .Control(u"button", u"D", 4, kAutoRadio, 0, 52, 60, 12);
  Open(t);
  auto checks = [&] {
    std::vector<LRESULT> out;
    for (int id = 1; id <= 4; ++id) out.push_back(Send(id, BM_GETCHECK));
    return out;
  };
  Send(1, BM_SETCHECK, BST_CHECKED);
  Send(3, BM_SETCHECK, BST_CHECKED);
  EXPECT_EQ(checks(), (std::vector<LRESULT>{1, 0, 1, 0}));
  Tap(CentreOf(Item(2)));
  EXPECT_EQ(checks(), (std::vector<LRESULT>{0, 1, 1, 0}));
  Tap(CentreOf(Item(4)));
  EXPECT_EQ(checks(), (std::vector<LRESULT>{0, 1, 0, 1}));
  EXPECT_EQ(Notifications(4), std::vector<WORD>{BN_CLICKED});
  // The checked button of a group is its tab stop.
  std::vector<bool> stops;
  for (int id = 1; id <= 4; ++id) stops.push_back((Find(Item(id))->style & WS_TABSTOP) != 0);
  EXPECT_EQ(stops, (std::vector<bool>{false, true, false, true}));
}

TEST_F(Controls, GroupBoxIsAFrameWithItsCaptionAndTakesNoTaps) {
  TemplateBuilder t(WS_POPUP | WS_VISIBLE, 160, 100);
  t.Control(u"button", u"Caption", 1, kGroupBox, 5, 5, 120, 70);
  Open(t);
  RECT r = ScreenRect(Item(1));
  int line = LineHeight();
  EXPECT_EQ(Pixel(r.left, r.bottom - 1), 0x000000u);
  EXPECT_EQ(Pixel(r.right - 1, (r.top + r.bottom) / 2), 0x000000u);
  EXPECT_EQ(Pixel(r.right - 10, r.top + line / 2), 0x000000u);  // the top edge, past the caption
  EXPECT_GT(InkCount(RECT{r.left + 6, r.top, r.left + 50, r.top + line}), 20);
  EXPECT_EQ(InkCount(RECT{r.left + 2, r.top + line + 2, r.right - 2, r.bottom - 2}), 0);
  Tap(CentreOf(Item(1)));
  EXPECT_TRUE(Notifications(1).empty());
}

// ---- Combo box ----

class ComboBox : public Controls {
 protected:
  // A drop-down list at a height in dialog units, with a check box above it.
  void OpenAt(int y, int items = 6) {
    TemplateBuilder t(WS_POPUP | WS_VISIBLE, 160, 220);
    t.Control(u"button", u"Check", 2, kAutoCheck, 10, y - 12, 80, 10)
        .Control(u"combobox", u"", 1, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 10, y, 80, 99);
    Open(t);
    Do([&] {
      wchar_t text[32];
      for (int v = 1; v <= items; ++v) {
        wsprintfW(text, L"Item %d", v);
        SendMessageW(Item(1), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
      }
      SendMessageW(Item(1), CB_SETCURSEL, 1, 0);
    });
  }
  HWND List() const { return ce::user::OpenComboList(Item(1)); }
  RECT ItemRect(int index) const { return *ce::user::ComboListItem(Item(1), index); }
};

TEST_F(ComboBox, MessagesKeepItsItemsAndSelection) {
  OpenAt(40, 0);
  EXPECT_EQ(Send(1, CB_GETCOUNT), 0);
  EXPECT_EQ(Send(1, CB_GETCURSEL), CB_ERR);
  const wchar_t* names[] = {L"zero", L"one", L"two"};
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(Send(1, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(names[i])), i);
  EXPECT_EQ(Send(1, CB_GETCOUNT), 3);
  EXPECT_EQ(Send(1, CB_SETCURSEL, 2), 2);
  EXPECT_EQ(Send(1, CB_GETCURSEL), 2);
  wchar_t text[16] = {};
  EXPECT_EQ(Send(1, CB_GETLBTEXTLEN, 1), 3);
  EXPECT_EQ(Send(1, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(text)), 3);
  EXPECT_STREQ(text, L"one");
  EXPECT_EQ(Send(1, CB_GETLBTEXT, 3, reinterpret_cast<LPARAM>(text)), CB_ERR);
  GetWindowTextW(Item(1), text, 16);
  EXPECT_STREQ(text, L"two");  // a drop-down list's text is its selection
  EXPECT_EQ(Send(1, CB_SETCURSEL, 3), CB_ERR);
  EXPECT_EQ(Send(1, CB_GETCURSEL), CB_ERR);
  Send(1, CB_SETCURSEL, 0);
  EXPECT_EQ(Send(1, CB_RESETCONTENT), CB_OKAY);
  EXPECT_EQ(Send(1, CB_GETCOUNT), 0);
  EXPECT_EQ(Send(1, CB_GETCURSEL), CB_ERR);
  // The template's height is the field and its list: the window keeps the field's.
  RECT field = ScreenRect(Item(1));
  EXPECT_EQ(field.bottom - field.top, LineHeight() + 7);
  EXPECT_TRUE(Notifications(1).empty());
}

TEST_F(ComboBox, ATapOpensTheListBelowAndATapOnAnItemChoosesItAndClosesIt) {
  OpenAt(40);
  Tap(CentreOf(Item(1)));
  ASSERT_NE(List(), nullptr);
  EXPECT_EQ(Send(1, CB_GETDROPPEDSTATE), TRUE);
  RECT field = ScreenRect(Item(1)), list = ScreenRect(List());
  EXPECT_EQ(list.top, field.bottom - 1);  // one line between the two
  EXPECT_EQ(list.left, field.left);
  EXPECT_EQ(list.right, field.right);
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(ce::user::ComboListItem(Item(1), i).has_value());
  // The selected item is highlighted.
  RECT second = ItemRect(1);
  EXPECT_EQ(Pixel(second.left + 1, second.top + 1), 0x000080u);
  // Timers go on while the list is open.
  size_t ticks = EventsOf(Main(), WM_TIMER).size();
  Program().Advance(300);
  EXPECT_EQ(EventsOf(Main(), WM_TIMER).size(), ticks + 3);

  Tap(CentreOf(ItemRect(4)));
  EXPECT_EQ(List(), nullptr);
  EXPECT_EQ(Send(1, CB_GETCURSEL), 4);
  EXPECT_EQ(Notifications(1), (std::vector<WORD>{CBN_DROPDOWN, CBN_CLOSEUP, CBN_SELCHANGE}));
  wchar_t text[16];
  GetWindowTextW(Item(1), text, 16);
  EXPECT_STREQ(text, L"Item 5");
  Shot("combo_chosen");
}

TEST_F(ComboBox, ATapElsewhereOnlyClosesTheList) {
  OpenAt(40);
  Tap(CentreOf(Item(1)));
  ASSERT_NE(List(), nullptr);
  Tap(CentreOf(Item(2)));  // the check box above
  EXPECT_EQ(List(), nullptr);
  EXPECT_EQ(Send(1, CB_GETCURSEL), 1);
  EXPECT_EQ(Send(2, BM_GETCHECK), BST_UNCHECKED);
  EXPECT_EQ(Notifications(1), (std::vector<WORD>{CBN_DROPDOWN, CBN_CLOSEUP}));
  EXPECT_TRUE(Notifications(2).empty());
  // Escape closes it too; Enter chooses the item the stylus is on.
  Tap(CentreOf(Item(1)));
  Key(VK_ESCAPE);
  EXPECT_EQ(List(), nullptr);
  EXPECT_EQ(Send(1, CB_GETCURSEL), 1);
  Tap(CentreOf(Item(1)));
  POINT third = CentreOf(ItemRect(2));
  Program().Press(third.x, third.y);
  Key(VK_RETURN);
  EXPECT_EQ(List(), nullptr);
  EXPECT_EQ(Send(1, CB_GETCURSEL), 2);
  Program().Release(third.x, third.y);
}

TEST_F(ComboBox, ADragFromTheFieldOntoAnItemChoosesItOnRelease) {
  OpenAt(40);
  POINT field = CentreOf(Item(1));
  Program().Press(field.x, field.y);
  ASSERT_NE(List(), nullptr);
  POINT item = CentreOf(ItemRect(3));
  Program().Move(item.x, item.y);
  Program().Release(item.x, item.y);
  EXPECT_EQ(List(), nullptr);
  EXPECT_EQ(Send(1, CB_GETCURSEL), 3);
}

TEST_F(ComboBox, OpensAboveTheFieldWhenTheScreenHasNoRoomBelow) {
  OpenAt(165);
  Tap(CentreOf(Item(1)));
  ASSERT_NE(List(), nullptr);
  RECT field = ScreenRect(Item(1)), list = ScreenRect(List());
  EXPECT_LE(field.bottom, 320);
  EXPECT_EQ(list.bottom, field.top + 1);
  EXPECT_GE(list.top, 26);
  Shot("combo_above");
}

TEST_F(ComboBox, ListOfMoreItemsThanFitScrolls) {
  OpenAt(40, 20);
  Tap(CentreOf(Item(1)));
  ASSERT_NE(List(), nullptr);
  EXPECT_FALSE(ce::user::ComboListItem(Item(1), 19).has_value());
  RECT list = ScreenRect(List());
  // The down arrow at the bottom of the scroll bar, tapped until the last item is in view.
  for (int i = 0; i < 20 && !ce::user::ComboListItem(Item(1), 19); ++i)
    Tap(list.right - 4, list.bottom - 4);
  ASSERT_TRUE(ce::user::ComboListItem(Item(1), 19).has_value());
  Shot("combo_scrolled");
  Tap(CentreOf(ItemRect(19)));
  EXPECT_EQ(Send(1, CB_GETCURSEL), 19);
}

TEST_F(ComboBox, DisabledItIsGreyAndDoesNotOpen) {
  OpenAt(40);
  Do([&] { EnableWindow(Item(1), FALSE); });
  Tap(CentreOf(Item(1)));
  EXPECT_EQ(List(), nullptr);
  RECT field = ScreenRect(Item(1));
  EXPECT_EQ(InkCount(field, 0x000000), 0);
  EXPECT_GT(InkCount(field, 0x808080), 0);
  EXPECT_EQ(Pixel(field.left, field.top + 3), 0x808080u);
  EXPECT_EQ(Send(1, CB_GETCURSEL), 1);  // a selection is kept while disabled
}

// ---- Trackbar ----

class Trackbar : public Controls {
 protected:
  void OpenBar(DWORD style = TBS_AUTOTICKS) {
    TemplateBuilder t(WS_POPUP | WS_VISIBLE, 160, 60);
    t.Control(u"msctls_trackbar32", u"Slider1", 1, style | WS_TABSTOP, 5, 20, 125, 20);
    Open(t);
  }
  std::vector<Event> Scrolls() const { return EventsOf(dialog, WM_HSCROLL); }
  // The columns of the tick row that hold a tick.
  int TickMarks() const {
    RECT r = ScreenRect(Item(1));
    int y = r.top + 25, n = 0;
    for (int x = r.left; x < r.right; ++x) n += Pixel(x, y) == 0;
    return n;
  }
  // The thumb's centre on the screen: the middle of the ink in the thumb's rows.
  POINT Thumb() const {
    RECT r = ScreenRect(Item(1));
    int y = r.top + 12, first = -1, last = -1;
    for (int x = r.left; x < r.right; ++x)
      if (Pixel(x, y) == 0 && Pixel(x, y - 8) == 0) {
        if (first < 0) first = x;
        last = x;
      }
    return POINT{(first + last) / 2, y};
  }
};

TEST_F(Trackbar, TicksFollowTheRangeAndTheFrequency) {
  struct Case {
    DWORD style;
    int min, max, frequency, ticks;
  };
  for (Case c : {Case{TBS_AUTOTICKS, 10, 25, 1, 16}, Case{TBS_AUTOTICKS, 0, 100, 10, 11},
                 Case{TBS_AUTOTICKS, 0, 10, 3, 5}, Case{0, 10, 25, 1, 2},
                 Case{TBS_NOTICKS, 10, 25, 1, 0}}) {
    SCOPED_TRACE(c.ticks);
    OpenBar(c.style);
    Send(1, TBM_SETRANGE, TRUE, MAKELONG(c.min, c.max));
    Send(1, TBM_SETTICFREQ, static_cast<WPARAM>(c.frequency));
    EXPECT_EQ(Send(1, TBM_GETNUMTICS), c.ticks);
    EXPECT_EQ(TickMarks(), c.ticks);
  }
}

TEST_F(Trackbar, PositionsStayInTheRange) {
  OpenBar();
  EXPECT_EQ(Send(1, TBM_GETRANGEMIN), 0);
  EXPECT_EQ(Send(1, TBM_GETRANGEMAX), 100);
  Send(1, TBM_SETRANGE, TRUE, MAKELONG(10, 25));
  EXPECT_EQ(Send(1, TBM_GETPOS), 10);  // moved into the new range
  for (auto [set, got] : {std::pair{17, 17}, {30, 25}, {5, 10}, {25, 25}}) {
    Send(1, TBM_SETPOS, TRUE, set);
    EXPECT_EQ(Send(1, TBM_GETPOS), got);
  }
  EXPECT_EQ(Send(1, TBM_GETPAGESIZE), 3);  // a fifth of the range
  EXPECT_TRUE(Scrolls().empty());          // only the stylus reports
}

TEST_F(Trackbar, DraggingTheThumbReportsEveryNewPositionThenTheRelease) {
  OpenBar();
  Send(1, TBM_SETRANGE, TRUE, MAKELONG(10, 25));
  Send(1, TBM_SETPOS, TRUE, 12);
  POINT thumb = Thumb();
  Program().Press(thumb.x, thumb.y);
  std::vector<int> positions;
  for (int dx = 4; dx <= 240; dx += 4) {
    Program().Move(thumb.x + dx, thumb.y + 30);  // off the bar: the drag goes on
    LRESULT pos = Send(1, TBM_GETPOS);
    if (positions.empty() || positions.back() != pos) positions.push_back(static_cast<int>(pos));
  }
  Program().Release(thumb.x + 240, thumb.y);
  EXPECT_EQ(positions.front(), 12);
  EXPECT_EQ(positions.back(), 25);
  std::vector<int> reported;
  for (const Event& e : Scrolls()) {
    EXPECT_EQ(reinterpret_cast<HWND>(e.lParam), Item(1));
    if (LOWORD(e.wParam) == TB_THUMBTRACK) reported.push_back(HIWORD(e.wParam));
  }
  // Every position from 13 to 25 was passed and reported once, as the thumb reached it.
  std::vector<int> expected;
  for (int p = 13; p <= 25; ++p) expected.push_back(p);
  EXPECT_EQ(reported, expected);
  auto last = Scrolls();
  ASSERT_GE(last.size(), 2u);
  EXPECT_EQ(LOWORD(last[last.size() - 2].wParam), TB_THUMBPOSITION);
  EXPECT_EQ(HIWORD(last[last.size() - 2].wParam), 25);
  EXPECT_EQ(LOWORD(last.back().wParam), TB_ENDTRACK);
  EXPECT_EQ(GetFocus(), Item(1));
}

TEST_F(Trackbar, HoldingBesideTheThumbPagesTowardsTheStylus) {
  OpenBar();
  Send(1, TBM_SETRANGE, TRUE, MAKELONG(10, 25));
  Send(1, TBM_SETPOS, TRUE, 10);
  RECT bar = ScreenRect(Item(1));
  POINT end{bar.right - 10, bar.top + 12};
  Program().Press(end.x, end.y);
  EXPECT_EQ(Send(1, TBM_GETPOS), 13);
  Program().Advance(2000);  // the page repeats while the stylus is held
  EXPECT_EQ(Send(1, TBM_GETPOS), 25);
  Program().Release(end.x, end.y);
  std::vector<WORD> codes;
  for (const Event& e : Scrolls()) codes.push_back(LOWORD(e.wParam));
  EXPECT_EQ(codes, (std::vector<WORD>{TB_PAGEDOWN, TB_PAGEDOWN, TB_PAGEDOWN, TB_PAGEDOWN,
                                      TB_PAGEDOWN, TB_ENDTRACK}));
  // And to the left, a page up.
  POINT start{bar.left + 6, bar.top + 12};
  Tap(start);
  EXPECT_EQ(Send(1, TBM_GETPOS), 22);
  EXPECT_EQ(LOWORD(Scrolls()[Scrolls().size() - 2].wParam), TB_PAGEUP);
}

}  // namespace
}  // namespace dialog_test
