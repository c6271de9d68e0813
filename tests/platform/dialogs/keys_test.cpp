// The keys of a dialog's controls, as the platform's standard controls answer them: the state a
// key leaves the focused control in, and what the dialog is told.
#include "dialog_fixture.h"

#include "user/controls/combobox.h"

namespace dialog_test {
namespace {

constexpr int kAutoCheck = 30, kRadioA = 31, kRadioB = 32, kPlainCheck = 33, kPush = 34,
              kSlider = 40, kList = 41;

// What a control told the dialog of one key: WM_COMMAND codes, or WM_HSCROLL codes.
using Codes = std::vector<WORD>;

class ControlKeys : public DialogTest {
 protected:
  void SetUp() override {
    TemplateBuilder t(WS_POPUP | WS_VISIBLE, 150, 150);
    t.Control(u"button", u"Sound", kAutoCheck, BS_AUTOCHECKBOX | WS_TABSTOP, 5, 5, 80, 12)
        .Control(u"button", u"A", kRadioA, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 5, 20, 60,
                 12)
        .Control(u"button", u"B", kRadioB, BS_AUTORADIOBUTTON, 5, 35, 60, 12)
        .Control(u"button", u"Plain", kPlainCheck, BS_CHECKBOX | WS_GROUP | WS_TABSTOP, 5, 50,
                 80, 12)
        .Control(u"button", u"Go", kPush, BS_PUSHBUTTON | WS_TABSTOP, 90, 5, 40, 14)
        .Control(u"msctls_trackbar32", u"", kSlider, TBS_AUTOTICKS | WS_TABSTOP, 5, 65, 125, 20)
        .Control(u"combobox", u"", kList, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 5, 90, 65,
                 99);
    tmpl_ = t.Get();
    Run([this](HWND main) {
      return static_cast<int>(DialogBoxIndirectParamW(Instance(), tmpl_, main, RecordingProc, 0));
    });
    dialog = Active();
    ASSERT_NE(dialog, nullptr);
    Do([this] {
      SendMessageW(Item(kSlider), TBM_SETRANGE, TRUE, MAKELONG(10, 25));
      wchar_t text[16];
      for (int v = 15; v < 105; v += 15) {
        wsprintfW(text, L"%d Seconds", v);
        SendMessageW(Item(kList), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
      }
    });
  }
  HWND Item(int id) const { return GetDlgItem(dialog, id); }
  Codes CodesFrom(int id) const {
    Codes codes;
    for (const Event& e : events) {
      if (e.hwnd != dialog) continue;
      if (e.message == WM_COMMAND && LOWORD(e.wParam) == id) codes.push_back(HIWORD(e.wParam));
      if (e.message == WM_HSCROLL && reinterpret_cast<HWND>(e.lParam) == Item(id))
        codes.push_back(LOWORD(e.wParam));
    }
    return codes;
  }

  LPCDLGTEMPLATEW tmpl_ = nullptr;
  HWND dialog = nullptr;
};

// A control's state as one number: a button's check (BM_GETCHECK), a trackbar's position, a
// list's selection.
LRESULT StateOf(HWND control, int id) {
  switch (id) {
    case kSlider:
      return SendMessageW(control, TBM_GETPOS, 0, 0);
    case kList:
      return SendMessageW(control, CB_GETCURSEL, 0, 0);
    default:
      return SendMessageW(control, BM_GETCHECK, 0, 0);
  }
}

void SetStateOf(HWND control, int id, LRESULT state) {
  switch (id) {
    case kSlider:
      SendMessageW(control, TBM_SETPOS, TRUE, state);
      break;
    case kList:
      SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(state), 0);
      break;
    default:
      SendMessageW(control, BM_SETCHECK, static_cast<WPARAM>(state), 0);
  }
}

struct KeyCase {
  const char* what;
  int key;
  int control;
  LRESULT before;
  LRESULT after;
  Codes told;
};

TEST_F(ControlKeys, EachKeyMovesTheFocusedControlAndTellsTheDialog) {
  constexpr WORD kClicked = BN_CLICKED, kChanged = CBN_SELCHANGE, kEnd = TB_ENDTRACK;
  const KeyCase cases[] = {
      {"Space ticks a check box", VK_SPACE, kAutoCheck, 0, 1, {kClicked}},
      {"Space clears it", VK_SPACE, kAutoCheck, 1, 0, {kClicked}},
      {"Space selects a radio button", VK_SPACE, kRadioB, 0, 1, {kClicked}},
      {"Space on the selected one", VK_SPACE, kRadioA, 1, 1, {kClicked}},
      {"Space on a plain check box only tells", VK_SPACE, kPlainCheck, 0, 0, {kClicked}},
      {"Space pushes a push button", VK_SPACE, kPush, 0, 0, {kClicked}},
      {"an arrow does nothing to a button", VK_RIGHT, kAutoCheck, 0, 0, {}},
      {"Left", VK_LEFT, kSlider, 15, 14, {TB_LINEUP, kEnd}},
      {"Up", VK_UP, kSlider, 15, 14, {TB_LINEUP, kEnd}},
      {"Right", VK_RIGHT, kSlider, 15, 16, {TB_LINEDOWN, kEnd}},
      {"Down", VK_DOWN, kSlider, 15, 16, {TB_LINEDOWN, kEnd}},
      {"Page Up: a fifth of the range", VK_PRIOR, kSlider, 15, 12, {TB_PAGEUP, kEnd}},
      {"Page Down", VK_NEXT, kSlider, 15, 18, {TB_PAGEDOWN, kEnd}},
      {"Page Down near the end", VK_NEXT, kSlider, 24, 25, {TB_PAGEDOWN, kEnd}},
      {"Home", VK_HOME, kSlider, 15, 10, {TB_TOP, kEnd}},
      {"End", VK_END, kSlider, 15, 25, {TB_BOTTOM, kEnd}},
      {"Right at the end", VK_RIGHT, kSlider, 25, 25, {kEnd}},
      {"Left at the start", VK_LEFT, kSlider, 10, 10, {kEnd}},
      {"Space does nothing to a trackbar", VK_SPACE, kSlider, 15, 15, {}},
      {"Down", VK_DOWN, kList, 2, 3, {kChanged}},
      {"Right", VK_RIGHT, kList, 2, 3, {kChanged}},
      {"Up", VK_UP, kList, 2, 1, {kChanged}},
      {"Left", VK_LEFT, kList, 2, 1, {kChanged}},
      {"Home", VK_HOME, kList, 2, 0, {kChanged}},
      {"End", VK_END, kList, 2, 5, {kChanged}},
      {"Page Down: a list's height", VK_NEXT, kList, 2, 5, {kChanged}},
      {"Page Up", VK_PRIOR, kList, 2, 0, {kChanged}},
      {"Down with nothing selected", VK_DOWN, kList, -1, 0, {kChanged}},
      {"Down on the last item", VK_DOWN, kList, 5, 5, {}},
      {"Up on the first", VK_UP, kList, 0, 0, {}},
      {"Space does nothing to a list", VK_SPACE, kList, 2, 2, {}},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    HWND control = Item(c.control);
    Do([&] {
      SendMessageW(Item(kRadioA), BM_SETCHECK, BST_CHECKED, 0);
      SendMessageW(Item(kRadioB), BM_SETCHECK, BST_UNCHECKED, 0);
      SetStateOf(control, c.control, c.before);
      SetFocus(control);
    });
    events.clear();
    Key(c.key);
    LRESULT after = 0;
    Do([&] { after = StateOf(control, c.control); });
    EXPECT_EQ(after, c.after);
    EXPECT_EQ(CodesFrom(c.control), c.told);
    EXPECT_EQ(GetFocus(), control);
  }
}

TEST_F(ControlKeys, AnAutomaticRadioButtonSelectedBySpaceClearsItsGroup) {
  Do([&] {
    SendMessageW(Item(kRadioA), BM_SETCHECK, BST_CHECKED, 0);
    SetFocus(Item(kRadioB));
  });
  Key(VK_SPACE);
  LRESULT a = -1, b = -1;
  Do([&] {
    a = SendMessageW(Item(kRadioA), BM_GETCHECK, 0, 0);
    b = SendMessageW(Item(kRadioB), BM_GETCHECK, 0, 0);
  });
  EXPECT_EQ(a, BST_UNCHECKED);
  EXPECT_EQ(b, BST_CHECKED);
}

// The arrows on a button move the focus through the buttons of its group, round its ends; an
// automatic radio button the focus comes to is selected.
TEST_F(ControlKeys, TheArrowsMoveTheFocusThroughAGroupOfButtons) {
  struct Case {
    int from;
    int key;
    int to;
  };
  for (Case c : {Case{kRadioA, VK_DOWN, kRadioB}, Case{kRadioA, VK_RIGHT, kRadioB},
                 Case{kRadioB, VK_DOWN, kRadioA}, Case{kRadioA, VK_UP, kRadioB},
                 Case{kRadioB, VK_LEFT, kRadioA}, Case{kPlainCheck, VK_DOWN, kPush},
                 Case{kAutoCheck, VK_DOWN, kAutoCheck}}) {
    SCOPED_TRACE(testing::Message() << c.from << " " << c.key);
    Do([&] {
      SendMessageW(Item(kRadioA), BM_SETCHECK, c.from == kRadioA ? BST_CHECKED : BST_UNCHECKED, 0);
      SendMessageW(Item(kRadioB), BM_SETCHECK, c.from == kRadioB ? BST_CHECKED : BST_UNCHECKED, 0);
      SetFocus(Item(c.from));
    });
    events.clear();
    Key(c.key);
    EXPECT_EQ(GetFocus(), Item(c.to));
    bool radio = c.to == kRadioA || c.to == kRadioB;
    EXPECT_EQ(CodesFrom(c.to), radio && c.to != c.from ? Codes{BN_CLICKED} : Codes{});
    LRESULT a = -1, b = -1;
    Do([&] {
      a = SendMessageW(Item(kRadioA), BM_GETCHECK, 0, 0);
      b = SendMessageW(Item(kRadioB), BM_GETCHECK, 0, 0);
    });
    if (radio) {
      EXPECT_EQ(a, c.to == kRadioA ? BST_CHECKED : BST_UNCHECKED);
      EXPECT_EQ(b, c.to == kRadioB ? BST_CHECKED : BST_UNCHECKED);
    }
  }
}

TEST_F(ControlKeys, ShiftTabGoesBackRoundTheTabStops) {
  Do([&] { SetFocus(Item(kAutoCheck)); });
  for (int id : {kList, kSlider, kPush, kPlainCheck, kRadioA, kAutoCheck}) {
    Key(VK_TAB, ce::InputEvent::kShift);
    EXPECT_EQ(GetFocus(), Item(id));
  }
}

TEST_F(ControlKeys, TheArrowsMoveTheHighlightOfAnOpenListAndEnterChoosesIt) {
  Do([&] { SendMessageW(Item(kList), CB_SETCURSEL, 1, 0); });
  Tap(CentreOf(Item(kList)));
  ASSERT_NE(ce::user::OpenComboList(Item(kList)), nullptr);
  events.clear();
  Key(VK_DOWN);
  Key(VK_DOWN);
  Key(VK_UP);
  EXPECT_TRUE(CodesFrom(kList).empty());  // nothing chosen while the list is open
  Key(VK_RETURN);
  EXPECT_EQ(ce::user::OpenComboList(Item(kList)), nullptr);
  LRESULT selection = -1;
  Do([&] { selection = SendMessageW(Item(kList), CB_GETCURSEL, 0, 0); });
  EXPECT_EQ(selection, 2);
  EXPECT_EQ(CodesFrom(kList), (Codes{CBN_CLOSEUP, CBN_SELCHANGE}));
}

}  // namespace
}  // namespace dialog_test
