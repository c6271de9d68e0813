// The record of one window.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "user/region.h"

namespace ce::gdi {
struct Surface;
}

namespace ce::user {

struct WindowClass;

// State of a control class implemented by the device (button, static, ...), kept with its
// window.
class ControlState {
 public:
  virtual ~ControlState() = default;
};

struct Window {
  Window();
  ~Window();

  HWND handle = nullptr;
  const WindowClass* cls = nullptr;
  WNDPROC proc = nullptr;
  HINSTANCE instance = nullptr;
  Window* parent = nullptr;
  HWND owner = nullptr;           // for a top-level window: the window it belongs to
  std::vector<Window*> children;  // bottom to top
  std::wstring className;  // as the class was registered
  std::wstring text;
  DWORD style = 0;
  DWORD exStyle = 0;
  int id = 0;
  // Position and size in the parent's client coordinates (screen coordinates for a top-level
  // window). Windows have no non-client area: the client area is the whole window.
  RECT rect{0, 0, 0, 0};
  bool visible = false;
  bool enabled = true;
  bool dying = false;       // DestroyWindow has begun; WM_DESTROY is on its way
  bool destroying = false;  // WM_DESTROY has been sent; the handle no longer names a window
  bool topmost = false;     // stays above every other top-level window (the shell's own)
  bool doneButton = false;  // the navigation bar shows "ok" for it while it is active
  Region update;            // the part of the client area waiting to be painted
  bool erase = false;       // whether the next paint erases the background first
  std::unique_ptr<gdi::Surface> surface;  // the window's pixels
  std::unique_ptr<ControlState> control;

  int Width() const { return rect.right - rect.left; }
  int Height() const { return rect.bottom - rect.top; }
  RECT ClientRect() const { return RECT{0, 0, Width(), Height()}; }
  bool IsChild() const { return parent != nullptr; }
  // Screen position of the client area's top-left corner.
  POINT ScreenOrigin() const;
  // Visible on screen: it and all its ancestors are visible.
  bool Shown() const;
  // Takes input: it and all its ancestors are enabled.
  bool Usable() const;
  Window* TopLevel();
};

}  // namespace ce::user
