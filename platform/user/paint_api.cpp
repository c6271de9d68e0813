// Painting: device contexts on a window's own pixels.
#include <windows.h>

#include "device/device.h"
#include "gdi/gdi_state.h"
#include "user/messaging.h"

using ce::user::User;
using ce::user::Window;

namespace {

ce::gdi::GdiState& Gdi() { return ce::Device::Current().Gdi(); }

HDC WindowDC(Window& window, const RECT& clip) {
  return Gdi().CreateSurfaceDC(*window.surface, POINT{0, 0}, clip);
}

}  // namespace

namespace ce::user {

void EraseNow(Window& window) {
  if (!window.Shown() || !window.erase) return;
  const RECT area = IntersectRects(window.update.Bounds(), window.ClientRect());
  if (RectEmpty(area)) return;
  HDC dc = WindowDC(window, area);
  if (dc == nullptr) return;
  const HWND hwnd = window.handle;
  const bool erased = Send(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) != 0;
  Gdi().ReleaseSurfaceDC(dc);
  if (Window* still = User().windows.Find(hwnd)) {
    if (erased) still->erase = false;
    User().windows.ScreenChanged(*still, &area);
  }
}

}  // namespace ce::user

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
  Window* window = User().windows.Find(hwnd);
  if (window == nullptr || paint == nullptr) return nullptr;
  *paint = PAINTSTRUCT{};
  paint->rcPaint = ce::user::IntersectRects(window->update.Bounds(), window->ClientRect());
  bool erase = window->erase;
  // The update region is validated as painting begins.
  window->update.Clear();
  window->erase = false;
  paint->hdc = WindowDC(*window, paint->rcPaint);
  if (paint->hdc == nullptr) return nullptr;
  // fErase tells the procedure to erase the background itself: an erase was asked for, and
  // WM_ERASEBKGND left it undone.
  paint->fErase = FALSE;
  if (erase && !ce::user::RectEmpty(paint->rcPaint))
    paint->fErase = ce::user::Send(*window, WM_ERASEBKGND,
                                   reinterpret_cast<WPARAM>(paint->hdc), 0) != 0
                        ? FALSE
                        : TRUE;
  return paint->hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
  if (paint == nullptr) return FALSE;
  Gdi().ReleaseSurfaceDC(paint->hdc);
  if (Window* window = User().windows.Find(hwnd)) User().windows.ScreenChanged(*window, &paint->rcPaint);
  return TRUE;
}

HDC GetDC(HWND hwnd) {
  if (hwnd == nullptr) return nullptr;
  Window* window = User().windows.Find(hwnd);
  if (window == nullptr) return nullptr;
  return WindowDC(*window, window->ClientRect());
}

int ReleaseDC(HWND hwnd, HDC hdc) {
  if (!Gdi().ReleaseSurfaceDC(hdc)) return 0;
  // What was drawn is not tracked: the whole window is shown again.
  if (Window* window = User().windows.Find(hwnd)) User().windows.ScreenChanged(*window);
  return 1;
}
