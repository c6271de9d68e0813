// The stylus: routing with implicit capture, and the owner-drawn button.
#include "user_fixture.h"

namespace {

using Stylus = UserTest;

constexpr int kTop = 26;  // the default top-level window starts below the navigation bar

void Press(ce::HeadlessBackend& b, ce::InputEvent::Kind kind, int x, int y) {
  b.Push({kind, x, y});
}

TEST_F(Stylus, PressMovesAndReleaseGoToThePressedWindowInItsCoordinates) {
  HWND top = MakeTop();
  HWND child = MakeChild(top, 20, 30, 40, 40);
  Pump();
  log.clear();
  Press(*backend_, ce::InputEvent::Kind::StylusDown, 25, kTop + 35);
  Press(*backend_, ce::InputEvent::Kind::StylusMove, 5, kTop + 5);  // outside the child
  Press(*backend_, ce::InputEvent::Kind::StylusUp, 5, kTop + 5);
  Pump();
  std::vector<Received> got;
  for (const Received& r : log)
    if (r.message >= WM_MOUSEMOVE && r.message <= WM_LBUTTONUP) got.push_back(r);
  ASSERT_EQ(got.size(), 3u);
  for (const Received& r : got) EXPECT_EQ(r.hwnd, child);
  EXPECT_EQ(got[0].message, static_cast<UINT>(WM_LBUTTONDOWN));
  EXPECT_EQ(got[0].wParam, static_cast<WPARAM>(MK_LBUTTON));
  EXPECT_EQ(got[0].lParam, MAKELONG(5, 5));
  EXPECT_EQ(got[1].message, static_cast<UINT>(WM_MOUSEMOVE));
  EXPECT_EQ(static_cast<short>(LOWORD(got[1].lParam)), -15);
  EXPECT_EQ(static_cast<short>(HIWORD(got[1].lParam)), -25);
  EXPECT_EQ(got[2].message, static_cast<UINT>(WM_LBUTTONUP));
  EXPECT_EQ(got[2].wParam, 0u);
}

TEST_F(Stylus, ADisabledWindowGetsNoInputAndMovesWithoutPressGoNowhere) {
  HWND top = MakeTop();
  HWND child = MakeChild(top, 0, 0, 40, 40);
  Pump();
  EnableWindow(child, FALSE);
  log.clear();
  Press(*backend_, ce::InputEvent::Kind::StylusMove, 5, kTop + 5);
  Press(*backend_, ce::InputEvent::Kind::StylusDown, 5, kTop + 5);
  Press(*backend_, ce::InputEvent::Kind::StylusUp, 5, kTop + 5);
  Pump();
  EXPECT_TRUE(MessagesTo(child, WM_LBUTTONDOWN).empty());
  EXPECT_TRUE(MessagesTo(child, WM_MOUSEMOVE).empty());
  EXPECT_TRUE(MessagesTo(top, WM_LBUTTONDOWN).empty());
}

class OwnerDrawButton : public UserTest {
 protected:
  void SetUp() override {
    top = MakeTop();
    button = CreateWindowExW(0, L"button", nullptr, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 10, 10,
                             60, 20, top, reinterpret_cast<HMENU>(UINT_PTR{104}), nullptr,
                             nullptr);
    ASSERT_NE(button, nullptr);
    handler = [this](HWND h, UINT m, WPARAM, LPARAM l, LRESULT&) {
      if (h == top && m == WM_DRAWITEM)
        drawn.push_back(reinterpret_cast<const DRAWITEMSTRUCT*>(l)->itemState & ODS_SELECTED);
      return false;
    };
    Pump();
    drawn.clear();
  }
  void Stylus(ce::InputEvent::Kind kind, int x, int y) {
    backend_->Push({kind, x, kTop + y});
    Pump();
  }

  HWND top = nullptr;
  HWND button = nullptr;
  std::vector<UINT> drawn;  // ODS_SELECTED of each WM_DRAWITEM
};

// The press gives the button the focus, which its parent draws first (not pressed yet).
TEST_F(OwnerDrawButton, PressedWhileHeldNormalWhenSlidOffCommandOnReleaseOver) {
  Stylus(ce::InputEvent::Kind::StylusDown, 20, 20);
  EXPECT_EQ(drawn, (std::vector<UINT>{0, ODS_SELECTED}));
  Stylus(ce::InputEvent::Kind::StylusMove, 200, 200);
  EXPECT_EQ(drawn, (std::vector<UINT>{0, ODS_SELECTED, 0}));
  Stylus(ce::InputEvent::Kind::StylusMove, 30, 15);
  EXPECT_EQ(drawn, (std::vector<UINT>{0, ODS_SELECTED, 0, ODS_SELECTED}));
  log.clear();
  Stylus(ce::InputEvent::Kind::StylusUp, 30, 15);
  std::vector<Received> cmds;
  for (const Received& r : log)
    if (r.hwnd == top && r.message == WM_COMMAND) cmds.push_back(r);
  ASSERT_EQ(cmds.size(), 1u);
  EXPECT_EQ(cmds[0].wParam, static_cast<WPARAM>(MAKELONG(104, BN_CLICKED)));
  EXPECT_EQ(reinterpret_cast<HWND>(cmds[0].lParam), button);
  EXPECT_EQ(drawn.back(), 0u);
}

TEST_F(OwnerDrawButton, ReleaseOffTheButtonIssuesNothing) {
  Stylus(ce::InputEvent::Kind::StylusDown, 20, 20);
  Stylus(ce::InputEvent::Kind::StylusMove, 150, 150);
  log.clear();
  Stylus(ce::InputEvent::Kind::StylusUp, 150, 150);
  EXPECT_TRUE(MessagesTo(top, WM_COMMAND).empty());
}

}  // namespace
