// Window classes, window records, their stacking order, activation, capture and the parts of
// the screen waiting to be shown.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "user/region.h"
#include "user/window.h"

namespace ce::user {

struct WindowClass {
  std::wstring name;
  WNDPROC proc = nullptr;
  HINSTANCE instance = nullptr;
  HBRUSH background = nullptr;
  HCURSOR cursor = nullptr;
  UINT style = 0;
  ATOM atom = 0;
};

struct WindowSpec {
  std::wstring className;
  std::wstring text;
  DWORD style = 0;
  DWORD exStyle = 0;
  RECT rect{0, 0, 0, 0};
  HWND parent = nullptr;
  HWND owner = nullptr;
  int id = 0;
  const WindowClass* cls = nullptr;
  HINSTANCE instance = nullptr;
};

class WindowManager {
 public:
  WindowManager();
  ~WindowManager();

  // Classes. Names are compared without regard to case, as on the platform.
  ATOM RegisterClass(const WNDCLASSW& wc);
  const WindowClass* FindClass(std::wstring_view name) const;

  // Makes the record of a new window, hidden, with its pixels; the procedure side of creation
  // belongs to the caller. A parent handle that names no window makes no window.
  Window* Create(const WindowSpec& request);
  // Takes the window and its children out of the records, children first. The storage of a
  // window lives on while a procedure call holds it.
  void Remove(Window& window);
  // Removes a window and its children without sending anything (tests and tools use this for
  // windows they made with Create).
  void Destroy(HWND hwnd);
  // The window a handle names; null for a handle that names none or whose destruction began.
  Window* Find(HWND hwnd) const;
  std::shared_ptr<Window> Hold(HWND hwnd) const;
  std::vector<Window*> TopLevel() const { return topLevel_; }

  // Raises a top-level window above the others (below the shell's topmost windows).
  void BringToTop(Window& window);
  void SetVisible(Window& window, bool visible);
  void Move(Window& window, const RECT& rect);

  // Adds a rectangle of the client area (the whole client area for null) to the update region.
  void Invalidate(Window& window, const RECT* rect, bool erase);
  // The first shown window, parents before children, that waits to be painted.
  Window* NextToPaint() const;
  // Marks a rectangle of a window's client area (all of it for null) as changed on screen.
  void ScreenChanged(const Window& window, const RECT* rect = nullptr);
  Region& ScreenDirty() { return screenDirty_; }

  Window* Active() const { return Find(active_); }
  void SetActiveHandle(HWND hwnd) { active_ = hwnd; }
  Window* Capture() const { return Find(capture_); }
  void SetCapture(HWND hwnd) { capture_ = hwnd; }

  HCURSOR Cursor() const { return cursor_; }
  HCURSOR SetCursor(HCURSOR cursor);
  // The handle of a system cursor (IDC_ARROW, IDC_WAIT, IDC_CROSS), null for any other id.
  HCURSOR SystemCursor(UINT_PTR id) const;
  // The id of the system cursor a handle stands for, 0 for none.
  UINT_PTR SystemCursorId(HCURSOR cursor) const;

  // The deepest shown window under a screen point, topmost first; null for none.
  Window* WindowAt(int x, int y) const;

 private:
  std::unordered_map<std::wstring, WindowClass> classes_;
  ATOM nextAtom_ = 0xC000;
  std::unordered_map<HWND, std::shared_ptr<Window>> windows_;
  std::vector<Window*> topLevel_;  // bottom to top
  HWND active_ = nullptr;
  HWND capture_ = nullptr;
  Region screenDirty_;
  std::unordered_map<UINT_PTR, HCURSOR> systemCursors_;
  HCURSOR cursor_ = nullptr;
};

std::wstring FoldCase(std::wstring_view s);

}  // namespace ce::user
