// Window classes and windows: creation, destruction, showing, moving, finding.
#include <windows.h>

#include "device/device.h"
#include "device/faults.h"
#include "device/peers/peers.h"
#include "user/messaging.h"

using ce::user::User;
using ce::user::Window;

namespace {

ce::user::WindowManager& Windows() { return User().windows; }

// Where a top-level window made with CW_USEDEFAULT goes: the screen below the navigation bar.
constexpr RECT kDefaultTopLevel{0, 26, ce::kScreenWidth, ce::kScreenHeight};

}  // namespace

ATOM RegisterClassW(const WNDCLASSW* wndClass) {
  if (wndClass == nullptr) return 0;
  if (ce::InjectedFault(ce::FaultSite::RegisterClass, wndClass->lpszClassName)) return 0;
  return Windows().RegisterClass(*wndClass);
}

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param) {
  if (className == nullptr || IS_INTRESOURCE(className)) return nullptr;
  const ce::user::WindowClass* cls = Windows().FindClass(className);
  if (cls == nullptr) return nullptr;
  bool child = (style & WS_CHILD) != 0;
  Window* parentWindow = parent != nullptr ? Windows().Find(parent) : nullptr;
  if (parent != nullptr && parentWindow == nullptr) return nullptr;
  if (child && parentWindow == nullptr) return nullptr;
  if (ce::InjectedFault(ce::FaultSite::CreateWindow, className,
                        child ? std::optional(static_cast<long>(reinterpret_cast<INT_PTR>(menu)))
                              : std::nullopt))
    return nullptr;

  ce::user::WindowSpec request;
  request.className = cls->name;
  request.text = windowName != nullptr ? windowName : L"";
  request.style = style;
  request.exStyle = exStyle;
  request.cls = cls;
  request.instance = instance;
  if (child) {
    request.parent = parent;
    request.id = static_cast<int>(reinterpret_cast<UINT_PTR>(menu));
    if (x == CW_USEDEFAULT) x = y = 0;
    if (width == CW_USEDEFAULT) width = height = 0;
    request.rect = RECT{x, y, x + width, y + height};
  } else {
    // A top-level window given a parent belongs to that window's top-level window.
    if (parentWindow != nullptr) request.owner = parentWindow->TopLevel()->handle;
    RECT r = kDefaultTopLevel;
    if (x != CW_USEDEFAULT) {
      r.left = x;
      r.top = y;
    }
    if (width != CW_USEDEFAULT) {
      r.right = r.left + width;
      r.bottom = r.top + height;
    } else {
      r.right = kDefaultTopLevel.right;
      r.bottom = kDefaultTopLevel.bottom;
    }
    request.rect = r;
  }
  Window* window = Windows().Create(request);
  if (window == nullptr) return nullptr;
  HWND hwnd = window->handle;
  if (ce::Peers* peers = ce::Device::Current().GetPeers(); peers != nullptr && !child)
    peers->WindowCreated();

  CREATESTRUCTW cs{};
  cs.lpCreateParams = param;
  cs.hInstance = instance;
  cs.hMenu = menu;
  cs.hwndParent = parent;
  cs.x = window->rect.left;
  cs.y = window->rect.top;
  cs.cx = window->Width();
  cs.cy = window->Height();
  cs.style = static_cast<LONG>(style);
  cs.lpszName = windowName;
  cs.lpszClass = className;
  cs.dwExStyle = exStyle;
  LRESULT created = ce::user::Send(*window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs));
  if (created == -1) {
    ce::user::DestroyWindowTree(hwnd);
    return nullptr;
  }
  // The creation handler may have destroyed the window, or its parent, itself.
  if (Windows().Find(hwnd) == nullptr) return nullptr;
  if ((style & WS_VISIBLE) != 0) ShowWindow(hwnd, SW_SHOW);
  return hwnd;
}

BOOL DestroyWindow(HWND hwnd) { return ce::user::DestroyWindowTree(hwnd) ? TRUE : FALSE; }

BOOL IsWindow(HWND hwnd) { return Windows().Find(hwnd) != nullptr ? TRUE : FALSE; }

BOOL ShowWindow(HWND hwnd, int command) {
  Window* window = Windows().Find(hwnd);
  if (window == nullptr) return FALSE;
  BOOL wasVisible = window->visible ? TRUE : FALSE;
  const bool child = window->IsChild();
  bool show = command != SW_HIDE;
  Windows().SetVisible(*window, show);
  if (!child && !window->topmost) {
    if (show && window->enabled && User().focused)
      ce::user::Activate(window, WA_ACTIVE);
    else if (!show && wasVisible)  // a window hidden already, though active, stays active
      ce::user::ActivateAfter(*window);
  }
  // A top-level window coming into view has its background erased at once; its paint comes
  // later.
  if (show && !wasVisible && !child)
    if (Window* shown = Windows().Find(hwnd)) ce::user::EraseNow(*shown);
  return wasVisible;
}

BOOL UpdateWindow(HWND hwnd) {
  Window* window = Windows().Find(hwnd);
  if (window == nullptr) return FALSE;
  if (window->Shown() && !window->update.Empty()) ce::user::Send(*window, WM_PAINT, 0, 0);
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  Window* window = Windows().Find(hwnd);
  if (window == nullptr || rect == nullptr) return FALSE;
  *rect = window->ClientRect();
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  Window* window = Windows().Find(hwnd);
  if (window == nullptr) return FALSE;
  bool resized = width != window->Width() || height != window->Height();
  Windows().Move(*window, RECT{x, y, x + width, y + height});
  // A new size brings new, blank pixels, which are painted whatever `repaint` says.
  if (repaint || resized) Windows().Invalidate(*window, nullptr, true);
  if (resized)
    ce::user::Send(*window, WM_SIZE, 0, static_cast<LPARAM>(MAKELONG(width, height)));
  return TRUE;
}

HWND GetParent(HWND hwnd) {
  Window* window = Windows().Find(hwnd);
  if (window == nullptr) return nullptr;
  return window->parent != nullptr ? window->parent->handle : window->owner;
}

HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
  for (Window* w : Windows().TopLevel()) {
    if (w->topmost) continue;
    if (className != nullptr && ce::user::FoldCase(className) != ce::user::FoldCase(w->className))
      continue;
    if (windowName != nullptr && w->text != windowName) continue;
    return w->handle;
  }
  // The other devices of this user on the machine are asked too.
  if (ce::Peers* peers = ce::Device::Current().GetPeers()) return peers->Find(className, windowName);
  return nullptr;
}

BOOL SetForegroundWindow(HWND hwnd) {
  if (ce::Peers* peers = ce::Device::Current().GetPeers(); peers != nullptr && peers->IsRemote(hwnd))
    return peers->Raise(hwnd) ? TRUE : FALSE;
  Window* window = Windows().Find(hwnd);
  // Only a top-level window comes to the foreground: a child activates nothing.
  if (window == nullptr || window->IsChild()) return FALSE;
  ce::Device::Current().GetBackend().Raise();
  if (window->Usable() && User().focused) ce::user::Activate(window, WA_ACTIVE);
  return TRUE;
}

HWND GetActiveWindow(void) {
  Window* active = Windows().Active();
  return active != nullptr ? active->handle : nullptr;
}
