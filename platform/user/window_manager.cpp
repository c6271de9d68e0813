#include "user/window_manager.h"

#include <algorithm>
#include <cwctype>

#include "device/device.h"
#include "gdi/surface.h"

namespace ce::user {

namespace {
constexpr UINT_PTR kSystemCursorIds[] = {32512 /* arrow */, 32514 /* wait */, 32515 /* cross */};

RECT Offset(RECT r, POINT by) {
  return RECT{r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y};
}
}  // namespace

std::wstring FoldCase(std::wstring_view s) {
  std::wstring out(s);
  for (wchar_t& c : out) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  return out;
}

WindowManager::WindowManager() {
  for (UINT_PTR id : kSystemCursorIds)
    systemCursors_[id] = reinterpret_cast<HCURSOR>(Device::Current().NewHandle());
  cursor_ = systemCursors_[32512];
}

WindowManager::~WindowManager() = default;

ATOM WindowManager::RegisterClass(const WNDCLASSW& wc) {
  // Classes are named by strings; a class atom in place of the name is not taken.
  if (wc.lpfnWndProc == nullptr || wc.lpszClassName == nullptr ||
      IS_INTRESOURCE(wc.lpszClassName) || wc.lpszClassName[0] == L'\0')
    return 0;
  std::wstring key = FoldCase(wc.lpszClassName);
  if (classes_.contains(key)) return 0;
  WindowClass cls;
  cls.name = wc.lpszClassName;
  cls.proc = wc.lpfnWndProc;
  cls.instance = wc.hInstance;
  cls.background = wc.hbrBackground;
  cls.cursor = wc.hCursor;
  cls.style = wc.style;
  cls.atom = nextAtom_++;
  ATOM atom = cls.atom;
  classes_.emplace(std::move(key), std::move(cls));
  return atom;
}

const WindowClass* WindowManager::FindClass(std::wstring_view name) const {
  auto it = classes_.find(FoldCase(name));
  return it == classes_.end() ? nullptr : &it->second;
}

Window* WindowManager::Create(const WindowSpec& request) {
  Window* parent = nullptr;
  if (request.parent != nullptr) {
    parent = Find(request.parent);
    if (parent == nullptr) return nullptr;
  }
  auto window = std::make_shared<Window>();
  window->handle = reinterpret_cast<HWND>(Device::Current().NewHandle());
  window->cls = request.cls;
  window->proc = request.cls != nullptr ? request.cls->proc : nullptr;
  window->instance = request.instance;
  window->parent = parent;
  window->owner = parent == nullptr ? request.owner : nullptr;
  window->className = request.className;
  window->text = request.text;
  window->style = request.style;
  window->exStyle = request.exStyle;
  window->rect = request.rect;
  window->id = request.id;
  window->enabled = (request.style & WS_DISABLED) == 0;
  window->surface = std::make_unique<gdi::Surface>(std::max(0, window->Width()),
                                                   std::max(0, window->Height()));
  Window* raw = window.get();
  windows_.emplace(raw->handle, std::move(window));
  if (parent != nullptr) {
    parent->children.push_back(raw);
  } else {
    topLevel_.push_back(raw);
    BringToTop(*raw);
  }
  return raw;
}

void WindowManager::Remove(Window& window) {
  while (!window.children.empty()) Remove(*window.children.back());
  if (window.Shown()) ScreenChanged(window);
  auto& siblings = window.parent != nullptr ? window.parent->children : topLevel_;
  std::erase(siblings, &window);
  if (active_ == window.handle) active_ = nullptr;
  if (capture_ == window.handle) capture_ = nullptr;
  windows_.erase(window.handle);  // the last holder frees the storage
}

void WindowManager::Destroy(HWND hwnd) {
  if (auto held = Hold(hwnd)) Remove(*held);
}

Window* WindowManager::Find(HWND hwnd) const {
  auto it = windows_.find(hwnd);
  if (it == windows_.end() || it->second->destroying) return nullptr;
  return it->second.get();
}

std::shared_ptr<Window> WindowManager::Hold(HWND hwnd) const {
  auto it = windows_.find(hwnd);
  return it == windows_.end() ? nullptr : it->second;
}

void WindowManager::BringToTop(Window& window) {
  if (window.parent != nullptr) return;
  std::erase(topLevel_, &window);
  // Topmost windows stay above the others.
  auto at = window.topmost ? topLevel_.end()
                           : std::find_if(topLevel_.begin(), topLevel_.end(),
                                          [](const Window* w) { return w->topmost; });
  topLevel_.insert(at, &window);
  if (window.Shown()) ScreenChanged(window);
}

void WindowManager::SetVisible(Window& window, bool visible) {
  if (window.visible == visible) return;
  if (window.Shown()) ScreenChanged(window);
  window.visible = visible;
  if (!visible) return;
  // A window coming into view is painted whole, and so are the visible windows inside it, which
  // come into view with it.
  std::vector<Window*> pending{&window};
  while (!pending.empty()) {
    Window* w = pending.back();
    pending.pop_back();
    Invalidate(*w, nullptr, true);
    for (Window* child : w->children)
      if (child->visible) pending.push_back(child);
  }
  if (window.Shown()) ScreenChanged(window);
}

void WindowManager::Move(Window& window, const RECT& rect) {
  if (window.Shown()) ScreenChanged(window);
  bool resized = rect.right - rect.left != window.Width() || rect.bottom - rect.top != window.Height();
  window.rect = rect;
  if (resized)
    window.surface = std::make_unique<gdi::Surface>(std::max(0, window.Width()),
                                                    std::max(0, window.Height()));
  if (window.Shown()) ScreenChanged(window);
}

void WindowManager::Invalidate(Window& window, const RECT* rect, bool erase) {
  RECT client = window.ClientRect();
  RECT area = rect != nullptr ? IntersectRects(*rect, client) : client;
  if (RectEmpty(area)) return;
  window.update.Add(area);
  window.erase = window.erase || erase;
}

Window* WindowManager::NextToPaint() const {
  std::vector<Window*> pending(topLevel_.rbegin(), topLevel_.rend());
  while (!pending.empty()) {
    Window* w = pending.back();
    pending.pop_back();
    if (!w->visible || w->destroying) continue;
    if (!w->update.Empty()) return w;
    pending.insert(pending.end(), w->children.rbegin(), w->children.rend());
  }
  return nullptr;
}

void WindowManager::ScreenChanged(const Window& window, const RECT* rect) {
  RECT client = window.ClientRect();
  RECT area = rect != nullptr ? IntersectRects(*rect, client) : client;
  screenDirty_.Add(Offset(area, window.ScreenOrigin()));
}

HCURSOR WindowManager::SetCursor(HCURSOR cursor) {
  HCURSOR previous = cursor_;
  cursor_ = cursor;
  return previous;
}

HCURSOR WindowManager::SystemCursor(UINT_PTR id) const {
  auto it = systemCursors_.find(id);
  return it == systemCursors_.end() ? nullptr : it->second;
}

UINT_PTR WindowManager::SystemCursorId(HCURSOR cursor) const {
  for (const auto& [id, handle] : systemCursors_)
    if (handle == cursor) return id;
  return 0;
}

Window* WindowManager::WindowAt(int x, int y) const {
  auto contains = [](const Window* w, int px, int py) {
    return px >= w->rect.left && px < w->rect.right && py >= w->rect.top && py < w->rect.bottom;
  };
  for (auto it = topLevel_.rbegin(); it != topLevel_.rend(); ++it) {
    Window* w = *it;
    if (!w->visible || w->destroying || !contains(w, x, y)) continue;
    // Descend into the topmost shown child under the point, in client coordinates.
    int cx = x - w->rect.left, cy = y - w->rect.top;
    for (bool descended = true; descended;) {
      descended = false;
      for (auto c = w->children.rbegin(); c != w->children.rend(); ++c) {
        if ((*c)->visible && !(*c)->destroying && contains(*c, cx, cy)) {
          w = *c;
          cx -= w->rect.left;
          cy -= w->rect.top;
          descended = true;
          break;
        }
      }
    }
    return w;
  }
  return nullptr;
}

}  // namespace ce::user
