// Invalidation, enabling and cursors.
#include <windows.h>

#include "device/device.h"
#include "user/messaging.h"

using ce::user::User;

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  auto& windows = User().windows;
  if (hwnd == nullptr) {
    // A null window stands for every window.
    std::vector<ce::user::Window*> pending = windows.TopLevel();
    while (!pending.empty()) {
      ce::user::Window* w = pending.back();
      pending.pop_back();
      windows.Invalidate(*w, nullptr, erase != FALSE);
      pending.insert(pending.end(), w->children.begin(), w->children.end());
    }
    return TRUE;
  }
  ce::user::Window* window = windows.Find(hwnd);
  if (window == nullptr) return FALSE;
  windows.Invalidate(*window, rect, erase != FALSE);
  return TRUE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  ce::user::Window* window = User().windows.Find(hwnd);
  if (window == nullptr) return FALSE;
  // The result tells whether the window was disabled before the call.
  BOOL wasDisabled = window->enabled ? FALSE : TRUE;
  bool now = enable != FALSE;
  if (window->enabled != now) {
    window->enabled = now;
    // A window disabled loses the keyboard focus, its own or a descendant's: no window has it.
    if (!now)
      for (auto* w = User().windows.Find(User().focus); w != nullptr; w = w->parent)
        if (w == window) {
          SetFocus(nullptr);
          break;
        }
    if (User().windows.Find(hwnd) == nullptr) return wasDisabled;  // gone as it lost the focus
    ce::user::Send(*window, WM_ENABLE, now ? TRUE : FALSE, 0);
  }
  return wasDisabled;
}

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name) {
  // The program has no cursor resources: only the system cursors load.
  if (instance != nullptr || !IS_INTRESOURCE(name)) return nullptr;
  return User().windows.SystemCursor(reinterpret_cast<UINT_PTR>(name));
}

HCURSOR SetCursor(HCURSOR cursor) { return User().windows.SetCursor(cursor); }
