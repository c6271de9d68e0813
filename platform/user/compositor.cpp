#include "user/compositor.h"

#include <algorithm>
#include <cstring>

#include "user/window_manager.h"

namespace ce::user {

namespace {

bool Covers(const RECT& outer, const RECT& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
         outer.bottom >= inner.bottom;
}

}  // namespace

Compositor::Compositor() : screen_(kScreenWidth, kScreenHeight) {}

// A window comes before its children, which lie above it and inside it.
void Compositor::Collect(const Window& w, POINT parentOrigin, const RECT& clip,
                         const RECT& area) {
  if (!w.visible || w.destroying) return;
  const POINT origin{parentOrigin.x + w.rect.left, parentOrigin.y + w.rect.top};
  const RECT visible = IntersectRects(
      clip, RECT{origin.x, origin.y, origin.x + w.Width(), origin.y + w.Height()});
  if (RectEmpty(IntersectRects(visible, area))) return;
  layers_.push_back(Layer{&w, origin, visible});
  for (const Window* child : w.children) Collect(*child, origin, visible, area);
}

void Compositor::ComposeArea(const WindowManager& windows, const RECT& area) {
  layers_.clear();
  for (const Window* top : windows.TopLevel()) Collect(*top, POINT{0, 0}, screen_.Bounds(), area);
  // Everything beneath the topmost layer that covers the whole area is hidden by it.
  auto first = std::find_if(layers_.rbegin(), layers_.rend(),
                            [&](const Layer& l) { return Covers(l.visible, area); });
  if (first == layers_.rend()) {
    for (int y = area.top; y < area.bottom; ++y)
      std::fill(screen_.Row(y) + area.left, screen_.Row(y) + area.right, 0u);
  }
  for (auto it = first == layers_.rend() ? layers_.begin() : std::prev(first.base());
       it != layers_.end(); ++it) {
    const RECT part = IntersectRects(it->visible, area);
    const gdi::Surface& src = *it->window->surface;
    for (int y = part.top; y < part.bottom; ++y)
      std::memcpy(screen_.Row(y) + part.left,
                  src.Row(y - it->origin.y) + (part.left - it->origin.x),
                  static_cast<size_t>(part.right - part.left) * sizeof(uint32_t));
  }
}

Rect Compositor::Compose(const WindowManager& windows, const Region& changed) {
  const RECT screenRect = screen_.Bounds();
  for (const RECT& r : changed.Rects()) {
    const RECT area = IntersectRects(r, screenRect);
    if (!RectEmpty(area)) ComposeArea(windows, area);
  }
  const RECT b = IntersectRects(changed.Bounds(), screenRect);
  return Rect{b.left, b.top, b.right, b.bottom};
}

}  // namespace ce::user
