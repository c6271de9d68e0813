#include "user/window_manager.h"

#include <algorithm>

#include "device/device.h"

namespace ce::user {

namespace {
constexpr UINT_PTR kSystemCursorIds[] = {32512 /* arrow */, 32514 /* wait */, 32515 /* cross */};
}

WindowManager::WindowManager() {
  for (UINT_PTR id : kSystemCursorIds)
    systemCursors_[id] = reinterpret_cast<HCURSOR>(Device::Current().NewHandle());
  cursor_ = systemCursors_[32512];
}

WindowManager::~WindowManager() = default;

Window* WindowManager::Create(const WindowSpec& spec) {
  Window* parent = nullptr;
  if (spec.parent != nullptr) {
    parent = Find(spec.parent);
    if (parent == nullptr) return nullptr;
  }
  auto window = std::make_unique<Window>();
  window->handle = reinterpret_cast<HWND>(Device::Current().NewHandle());
  window->parent = parent;
  window->className = spec.className;
  window->text = spec.text;
  window->style = spec.style;
  window->exStyle = spec.exStyle;
  window->rect = spec.rect;
  window->id = spec.id;
  Window* raw = window.get();
  windows_.emplace(raw->handle, std::move(window));
  if (parent != nullptr)
    parent->children.push_back(raw);
  else
    topLevel_.push_back(raw);
  return raw;
}

void WindowManager::Destroy(HWND hwnd) {
  Window* window = Find(hwnd);
  if (window == nullptr) return;
  while (!window->children.empty()) Destroy(window->children.back()->handle);
  auto& siblings = window->parent != nullptr ? window->parent->children : topLevel_;
  std::erase(siblings, window);
  windows_.erase(hwnd);
}

Window* WindowManager::Find(HWND hwnd) const {
  auto it = windows_.find(hwnd);
  return it == windows_.end() ? nullptr : it->second.get();
}

std::vector<Window*> WindowManager::TopLevel() const { return topLevel_; }

void WindowManager::Invalidate(Window& window, const RECT* rect, bool erase) {
  RECT client = window.ClientRect();
  RECT area = rect != nullptr ? IntersectRects(*rect, client) : client;
  if (RectEmpty(area)) return;
  window.update.Add(area);
  window.erase = window.erase || erase;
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

}  // namespace ce::user
