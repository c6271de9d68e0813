// The navigation bar: the top 26 rows of the screen, with the caption of the active program
// window, a clock, and an "ok" button when the active window asks for one.
#pragma once

#include <windows.h>

namespace ce::shell {

inline constexpr int kNavBarHeight = 26;

// The bar's deep blue at row y, lighter at the top (the last row is a darker line).
COLORREF NavBarShade(int y);

class NavBar {
 public:
  // Makes the bar's window; the device's window manager must be running.
  NavBar();
  ~NavBar();
  NavBar(const NavBar&) = delete;
  NavBar& operator=(const NavBar&) = delete;

  HWND Window() const { return window_; }
  // The active window or its caption changed.
  void Refresh();
  void SetShown(bool shown);

  // Where the "ok" button lies, in screen coordinates.
  static RECT OkButton();

 private:
  static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  void Paint(HDC dc);
  void StartClock();

  HWND window_ = nullptr;
  bool pressingOk_ = false;
};

}  // namespace ce::shell
