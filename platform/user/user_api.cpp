// The window manager's API functions.
#include <windows.h>

#include "device/device.h"
#include "user/window_manager.h"

namespace {
ce::user::WindowManager& Windows() { return ce::Device::Current().Windows(); }
}  // namespace

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  if (hwnd == nullptr) {
    // A null window stands for every window.
    std::vector<ce::user::Window*> pending = Windows().TopLevel();
    while (!pending.empty()) {
      ce::user::Window* w = pending.back();
      pending.pop_back();
      Windows().Invalidate(*w, nullptr, erase != FALSE);
      pending.insert(pending.end(), w->children.begin(), w->children.end());
    }
    return TRUE;
  }
  ce::user::Window* window = Windows().Find(hwnd);
  if (window == nullptr) return FALSE;
  Windows().Invalidate(*window, rect, erase != FALSE);
  return TRUE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  ce::user::Window* window = Windows().Find(hwnd);
  if (window == nullptr) return FALSE;
  // The result tells whether the window was disabled before the call.
  BOOL wasDisabled = window->enabled ? FALSE : TRUE;
  window->enabled = enable != FALSE;
  return wasDisabled;
}

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name) {
  // The program has no cursor resources: only the system cursors load.
  if (instance != nullptr || !IS_INTRESOURCE(name)) return nullptr;
  return Windows().SystemCursor(reinterpret_cast<UINT_PTR>(name));
}

HCURSOR SetCursor(HCURSOR cursor) { return Windows().SetCursor(cursor); }
