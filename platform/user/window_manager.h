// Window records and the device-wide window state: the cursor shown.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "user/region.h"

namespace ce::user {

struct Window {
  HWND handle = nullptr;
  Window* parent = nullptr;
  std::vector<Window*> children;  // in creation order
  std::wstring className;
  std::wstring text;
  DWORD style = 0;
  DWORD exStyle = 0;
  int id = 0;
  // Position and size in the parent's client coordinates (screen coordinates for a top-level
  // window). Windows have no non-client area: the client area is the whole window.
  RECT rect{0, 0, 0, 0};
  bool enabled = true;
  Region update;       // the part of the client area waiting to be painted
  bool erase = false;  // whether the next paint erases the background first

  int Width() const { return rect.right - rect.left; }
  int Height() const { return rect.bottom - rect.top; }
  RECT ClientRect() const { return RECT{0, 0, Width(), Height()}; }
};

struct WindowSpec {
  std::wstring className;
  std::wstring text;
  DWORD style = 0;
  DWORD exStyle = 0;
  RECT rect{0, 0, 0, 0};
  HWND parent = nullptr;
  int id = 0;
};

class WindowManager {
 public:
  WindowManager();
  ~WindowManager();

  // Makes the record of a new window; the window procedure side of creation belongs to the
  // caller. A parent handle that names no window makes no window.
  Window* Create(const WindowSpec& spec);
  // Removes the window and its children, children first.
  void Destroy(HWND hwnd);
  Window* Find(HWND hwnd) const;
  std::vector<Window*> TopLevel() const;

  // Adds a rectangle of the client area (the whole client area for null) to the update region.
  void Invalidate(Window& window, const RECT* rect, bool erase);

  HCURSOR Cursor() const { return cursor_; }
  HCURSOR SetCursor(HCURSOR cursor);
  // The handle of a system cursor (IDC_ARROW, IDC_WAIT, IDC_CROSS), null for any other id.
  HCURSOR SystemCursor(UINT_PTR id) const;
  // The id of the system cursor a handle stands for, 0 for none.
  UINT_PTR SystemCursorId(HCURSOR cursor) const;

 private:
  std::unordered_map<HWND, std::unique_ptr<Window>> windows_;
  std::vector<Window*> topLevel_;
  std::unordered_map<UINT_PTR, HCURSOR> systemCursors_;
  HCURSOR cursor_ = nullptr;
};

}  // namespace ce::user
