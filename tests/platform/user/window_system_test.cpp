// Windows, messages, painting, timers and activation, driven on the test's own thread.
#include "user_fixture.h"

namespace {

using WindowSystem = UserTest;

TEST_F(WindowSystem, DefaultTopLevelFillsTheScreenBelowTheNavigationBar) {
  HWND top = MakeTop();
  RECT client;
  ASSERT_TRUE(GetClientRect(top, &client));
  EXPECT_EQ(client.right, 240);
  EXPECT_EQ(client.bottom, 294);
  EXPECT_EQ(MessagesTo(top, WM_CREATE).size(), 1u);
}

TEST_F(WindowSystem, CreationRefusedByMinusOneDestroysTheWindow) {
  HWND created = nullptr;
  handler = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT& r) {
    if (m != WM_CREATE) return false;
    created = h;
    r = -1;
    return true;
  };
  EXPECT_EQ(MakeTop(), nullptr);
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(Count(created, WM_DESTROY), 1u);
  EXPECT_FALSE(IsWindow(created));
}

TEST_F(WindowSystem, DestroySendsDestroyToParentThenChildrenAndKillsTheirTimers) {
  HWND top = MakeTop();
  HWND child = MakeChild(top, 0, 0, 10, 10);
  SetTimer(child, 1, 100, nullptr);
  log.clear();
  ASSERT_TRUE(DestroyWindow(top));
  // WA_INACTIVE first, then the focus, which the activation gave it, is taken away, then the
  // two WM_DESTROYs.
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0].message, WM_ACTIVATE);
  EXPECT_EQ(log[1].hwnd, top);
  EXPECT_EQ(log[1].message, WM_KILLFOCUS);
  EXPECT_EQ(log[2].hwnd, top);
  EXPECT_EQ(log[2].message, WM_DESTROY);
  EXPECT_EQ(log[3].hwnd, child);
  EXPECT_FALSE(IsWindow(child));
  EXPECT_FALSE(KillTimer(child, 1));
  EXPECT_FALSE(DestroyWindow(top));
}

TEST_F(WindowSystem, AWindowMayDestroyItsParentFromItsOwnProcedure) {
  HWND top = MakeTop();
  HWND child = MakeChild(top, 0, 0, 50, 50);
  handler = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT&) {
    if (h == child && m == WM_LBUTTONUP) {
      DestroyWindow(top);
      // The window's own procedure keeps running on a destroyed window.
      EXPECT_FALSE(IsWindow(h));
      EXPECT_FALSE(GetClientRect(h, nullptr));
    }
    return false;
  };
  Pump();
  backend_->Push({ce::InputEvent::Kind::StylusDown, 10, 40});
  backend_->Push({ce::InputEvent::Kind::StylusUp, 10, 40});
  Pump();
  EXPECT_FALSE(IsWindow(top));
  EXPECT_EQ(Count(child, WM_DESTROY), 1u);
}

TEST_F(WindowSystem, PostedMessagesComeBeforePaintAndPaintBeforeTimers) {
  HWND top = MakeTop();
  SetTimer(top, 7, 50, nullptr);
  backend_->Advance(50);
  PostMessageW(top, WM_USER, 1, 2);
  log.clear();
  Pump();
  std::vector<UINT> order;
  for (const Received& r : log)
    if (r.message == WM_USER || r.message == WM_PAINT || r.message == WM_TIMER)
      order.push_back(r.message);
  EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_PAINT, WM_TIMER}));
}

TEST_F(WindowSystem, PaintErasesWithTheClassBrushAndValidates) {
  HWND top = MakeTop();
  Pump();
  EXPECT_EQ(Count(top, WM_PAINT), 1u);
  EXPECT_EQ(Count(top, WM_ERASEBKGND), 1u);
  // The default paint validated the window: no second paint without a new invalidation.
  Pump();
  EXPECT_EQ(Count(top, WM_PAINT), 1u);
  // The white class brush reached the screen below the navigation bar.
  EXPECT_EQ(backend_->Frame().At(100, 100), 0x00FFFFFFu);
  RECT r{0, 0, 5, 5};
  InvalidateRect(top, &r, FALSE);
  Pump();
  EXPECT_EQ(Count(top, WM_PAINT), 2u);
  EXPECT_EQ(Count(top, WM_ERASEBKGND), 1u);
}

TEST_F(WindowSystem, TimerCallbacksFireOnTheirPeriodAndOnceAfterAGap) {
  static int ticks;
  ticks = 0;
  HWND top = MakeTop();
  Pump();
  UINT_PTR id = SetTimer(top, 1, 1000, [](HWND, UINT m, UINT_PTR, DWORD) {
    EXPECT_EQ(m, static_cast<UINT>(WM_TIMER));
    ++ticks;
  });
  EXPECT_EQ(id, 1u);
  backend_->Advance(999);
  Pump();
  EXPECT_EQ(ticks, 0);
  backend_->Advance(1);
  Pump();
  EXPECT_EQ(ticks, 1);
  backend_->Advance(10000);  // a timer that fell behind fires once
  Pump();
  EXPECT_EQ(ticks, 2);
  EXPECT_TRUE(KillTimer(top, id));
  backend_->Advance(5000);
  Pump();
  EXPECT_EQ(ticks, 2);
}

TEST_F(WindowSystem, QuitComesAfterThePostedMessagesWithItsCode) {
  HWND top = MakeTop();
  PostMessageW(top, WM_USER, 0, 0);
  PostQuitMessage(3);
  MSG msg;
  ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
  EXPECT_FALSE(GetMessageW(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(WindowSystem, OwnedWindowTakesActivationAndGivesItBack) {
  HWND main = MakeTop();
  log.clear();
  HWND box = MakeTop(WS_VISIBLE | WS_POPUP, main);
  ASSERT_EQ(GetActiveWindow(), box);
  ASSERT_GE(log.size(), 2u);
  std::vector<std::pair<HWND, WORD>> activations;
  for (const Received& r : log)
    if (r.message == WM_ACTIVATE) activations.push_back({r.hwnd, LOWORD(r.wParam)});
  EXPECT_EQ(activations, (std::vector<std::pair<HWND, WORD>>{{main, WA_INACTIVE}, {box, WA_ACTIVE}}));
  log.clear();
  DestroyWindow(box);
  EXPECT_EQ(GetActiveWindow(), main);
  ASSERT_EQ(Count(main, WM_ACTIVATE), 1u);
}

// Where the keyboard focus and activation end up after each step, as the platform leaves them.
TEST_F(WindowSystem, FocusFollowsActivation) {
  struct Case {
    const char* what;
    std::function<void(HWND first, HWND second, HWND child)> step;
    int active, focus;  // 0 for none, 1 first, 2 second, 3 first's child
  };
  const Case cases[] = {
      {"a window shown is activated and takes the focus", [](HWND, HWND, HWND) {}, 2, 2},
      {"activating another takes the focus from the first",
       [](HWND a, HWND, HWND) { SetForegroundWindow(a); }, 1, 1},
      {"the focus given to a child of another activates that one",
       [](HWND, HWND, HWND c) { SetFocus(c); }, 1, 3},
      {"a child brought forward activates nothing",
       [](HWND, HWND, HWND c) { SetForegroundWindow(c); }, 2, 2},
      {"a window destroyed leaves the next active, focused",
       [](HWND, HWND b, HWND) { DestroyWindow(b); }, 1, 1},
      {"a window disabled loses the focus and stays active",
       [](HWND, HWND b, HWND) { EnableWindow(b, FALSE); }, 2, 0},
      {"a window whose parent is disabled takes no focus",
       [](HWND a, HWND b, HWND c) {
         SetFocus(b);
         EnableWindow(a, FALSE);
         SetFocus(c);
       },
       2, 2},
      {"a window hidden hands activation and the focus on",
       [](HWND, HWND b, HWND) { ShowWindow(b, SW_HIDE); }, 1, 1},
      {"a hidden window made active stays active when hidden again",
       [](HWND, HWND b, HWND) {
         ShowWindow(b, SW_HIDE);
         SetFocus(b);
         ShowWindow(b, SW_HIDE);
       },
       2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HWND first = MakeTop();
    HWND child = MakeChild(first, 0, 0, 10, 10);
    HWND second = MakeTop();
    c.step(first, second, child);
    const HWND windows[] = {nullptr, first, second, child};
    EXPECT_EQ(GetActiveWindow(), windows[c.active]);
    EXPECT_EQ(GetFocus(), windows[c.focus]);
    DestroyWindow(second);
    DestroyWindow(first);
  }
}

TEST_F(WindowSystem, HostFocusDeactivatesAndReactivatesTheActiveWindow) {
  HWND main = MakeTop();
  log.clear();
  backend_->Push({ce::InputEvent::Kind::FocusLost});
  Pump();
  EXPECT_EQ(GetActiveWindow(), nullptr);
  backend_->Push({ce::InputEvent::Kind::FocusGained});
  Pump();
  EXPECT_EQ(GetActiveWindow(), main);
  std::vector<WORD> states;
  for (const Received& r : log)
    if (r.message == WM_ACTIVATE) states.push_back(LOWORD(r.wParam));
  EXPECT_EQ(states, (std::vector<WORD>{WA_INACTIVE, WA_ACTIVE}));
}

TEST_F(WindowSystem, ChildrenAreDrawnAboveTheirParentOnScreen) {
  HWND top = MakeTop();
  HWND child = MakeChild(top, 10, 10, 20, 20);
  handler = [&](HWND h, UINT m, WPARAM w, LPARAM, LRESULT& r) {
    if (h != child || m != WM_ERASEBKGND) return false;
    RECT all{0, 0, 20, 20};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(reinterpret_cast<HDC>(w), &all, red);
    DeleteObject(red);
    r = 1;
    return true;
  };
  Pump();
  EXPECT_EQ(backend_->Frame().At(15, 26 + 15), 0x00FF0000u);
  EXPECT_EQ(backend_->Frame().At(5, 26 + 5), 0x00FFFFFFu);
  ShowWindow(child, SW_HIDE);
  Pump();
  EXPECT_EQ(backend_->Frame().At(15, 26 + 15), 0x00FFFFFFu);
}


// A repaint reaches the backend as its own rectangle only, and the windows over it keep their
// place: the red child lies over the parent, the blue one over both.
TEST_F(WindowSystem, ARepaintPresentsItsRectangleWithTheWindowsAboveIt) {
  HWND top = MakeTop();
  HWND red = MakeChild(top, 10, 10, 30, 30);
  HWND blue = MakeChild(top, 30, 30, 30, 30);
  handler = [&](HWND h, UINT m, WPARAM w, LPARAM, LRESULT& r) {
    if (m != WM_ERASEBKGND || (h != red && h != blue)) return false;
    RECT all{0, 0, 30, 30};
    HBRUSH brush = CreateSolidBrush(h == red ? RGB(255, 0, 0) : RGB(0, 0, 255));
    FillRect(reinterpret_cast<HDC>(w), &all, brush);
    DeleteObject(brush);
    r = 1;
    return true;
  };
  Pump();
  struct Case {
    HWND window;
    RECT rect;      // in its client coordinates
    RECT presented;  // on the screen
  };
  const Case cases[] = {
      {top, {20, 20, 50, 50}, {20, 46, 50, 76}},   // under parts of both children
      {blue, {5, 5, 15, 15}, {35, 61, 45, 71}},    // inside the topmost window
      {top, {100, 100, 120, 110}, {100, 126, 120, 136}},  // the parent alone
  };
  for (const Case& c : cases) {
    backend_->ClearPresented();
    InvalidateRect(c.window, &c.rect, TRUE);
    Pump();
    ASSERT_EQ(backend_->Presented().size(), 1u);
    const ce::Rect& p = backend_->Presented()[0];
    EXPECT_EQ((std::vector<int>{p.left, p.top, p.right, p.bottom}),
              (std::vector<int>{c.presented.left, c.presented.top, c.presented.right,
                                c.presented.bottom}));
    EXPECT_EQ(backend_->Frame().At(25, 26 + 25), 0x00FF0000u);  // red alone
    EXPECT_EQ(backend_->Frame().At(35, 26 + 35), 0x000000FFu);  // blue over red
    EXPECT_EQ(backend_->Frame().At(45, 26 + 45), 0x000000FFu);  // blue alone
    EXPECT_EQ(backend_->Frame().At(105, 26 + 105), 0x00FFFFFFu);  // the parent
  }
}
}  // namespace
