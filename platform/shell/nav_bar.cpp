#include "shell/nav_bar.h"

#include <string>

#include "device/device.h"
#include "shell/chrome.h"
#include "shell/shell.h"
#include "user/messaging.h"

namespace ce::shell {

namespace {

constexpr wchar_t kClassName[] = L"ce.NavBar";
constexpr UINT_PTR kClockTimer = 1;
constexpr int kOkWidth = 28;

// The program window the bar speaks for: the active one, or, while nothing is active, the
// topmost shown program window.
user::Window* Shown() {
  auto& windows = user::User().windows;
  if (user::Window* active = windows.Active(); active != nullptr && !active->topmost) return active;
  auto tops = windows.TopLevel();
  for (auto it = tops.rbegin(); it != tops.rend(); ++it)
    if (!(*it)->topmost && (*it)->visible) return *it;
  return nullptr;
}

bool WantsOk() {
  user::Window* w = user::User().windows.Active();
  return w != nullptr && w->doneButton;
}

}  // namespace

NavBar::NavBar() {
  WNDCLASSW wc{};
  wc.lpfnWndProc = Proc;
  wc.lpszClassName = kClassName;
  RegisterClassW(&wc);
  window_ = CreateWindowExW(0, kClassName, L"", WS_POPUP, 0, 0, kScreenWidth, kNavBarHeight,
                            nullptr, nullptr, nullptr, nullptr);
  if (user::Window* w = user::User().windows.Find(window_)) {
    w->topmost = true;
    user::User().windows.BringToTop(*w);
    user::User().windows.SetVisible(*w, true);
  }
  StartClock();
}

NavBar::~NavBar() = default;

RECT NavBar::OkButton() {
  return RECT{kScreenWidth - kOkWidth - 2, 3, kScreenWidth - 2, kNavBarHeight - 3};
}

void NavBar::Refresh() { InvalidateRect(window_, nullptr, FALSE); }

void NavBar::SetShown(bool shown) {
  if (user::Window* w = user::User().windows.Find(window_)) user::User().windows.SetVisible(*w, shown);
}

void NavBar::StartClock() {
  // The clock changes with the minute: wake then, and not before.
  uint64_t now = Device::Current().GetBackend().WallClockMilliseconds();
  UINT untilNextMinute = static_cast<UINT>(60000 - now % 60000);
  SetTimer(window_, kClockTimer, untilNextMinute, nullptr);
}

COLORREF NavBarShade(int y) {
  if (y == kNavBarHeight - 1) return RGB(0, 0, 40);
  int shade = 40 - y;
  return RGB(0, 24 + shade, 100 + shade * 2);
}

void NavBar::Paint(HDC dc) {
  RECT all{0, 0, kScreenWidth, kNavBarHeight};
  for (int y = 0; y < kNavBarHeight; ++y)
    FillColor(dc, RECT{0, y, kScreenWidth, y + 1}, NavBarShade(y));

  int right = kScreenWidth - 6;
  if (WantsOk()) {
    RECT ok = OkButton();
    FillColor(dc, ok, pressingOk_ ? RGB(255, 255, 255) : RGB(0, 40, 140));
    FrameColor(dc, ok, RGB(255, 255, 255));
    DrawTextIn(dc, BodyFont(), L"ok", ok, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
               pressingOk_ ? RGB(0, 40, 140) : RGB(255, 255, 255));
    right = ok.left - 6;
  }
  uint64_t minutes = Device::Current().GetBackend().WallClockMilliseconds() / 60000 % (24 * 60);
  wchar_t clock[8];
  swprintf(clock, 8, L"%d:%02d", static_cast<int>(minutes / 60), static_cast<int>(minutes % 60));
  text::Font body = BodyFont();
  int clockWidth = body.Measure(clock);
  DrawTextIn(dc, body, clock, RECT{right - clockWidth, 0, right, kNavBarHeight},
             DT_RIGHT | DT_VCENTER | DT_SINGLELINE, RGB(255, 255, 255));

  if (user::Window* w = Shown())
    DrawTextIn(dc, CaptionFont(), w->text, RECT{8, 0, right - clockWidth - 8, kNavBarHeight},
               DT_LEFT | DT_VCENTER | DT_SINGLELINE, RGB(255, 255, 255));
  (void)all;
}

LRESULT NavBar::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Shell* shell = Device::Current().GetShell();
  NavBar* bar = shell != nullptr ? &shell->Bar() : nullptr;
  if (bar == nullptr || bar->window_ != hwnd) return DefWindowProcW(hwnd, message, wParam, lParam);
  auto inOk = [](LPARAM l) {
    RECT ok = OkButton();
    int x = static_cast<short>(LOWORD(l)), y = static_cast<short>(HIWORD(l));
    return x >= ok.left && x < ok.right && y >= ok.top && y < ok.bottom;
  };
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      bar->Paint(dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_TIMER:
      bar->StartClock();
      bar->Refresh();
      return 0;
    case WM_LBUTTONDOWN:
      if (WantsOk() && inOk(lParam)) {
        bar->pressingOk_ = true;
        bar->Refresh();
      }
      return 0;
    case WM_LBUTTONUP:
      if (bar->pressingOk_) {
        bar->pressingOk_ = false;
        bar->Refresh();
        // "ok" closes the active window the way its own OK would.
        if (inOk(lParam) && WantsOk())
          if (user::Window* active = user::User().windows.Active())
            PostMessageW(active->handle, WM_COMMAND, IDOK, 0);
      }
      return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace ce::shell
