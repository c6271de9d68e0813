#include "user/compositor.h"

#include <algorithm>
#include <cstring>

#include "user/window_manager.h"

namespace ce::user {

namespace {

// Copies the part of a window (and then its children, above it) that lies inside `clip`, in
// screen coordinates, onto the screen.
void DrawWindow(gdi::Surface& screen, const Window& w, POINT parentOrigin, RECT clip) {
  if (!w.visible || w.destroying) return;
  POINT origin{parentOrigin.x + w.rect.left, parentOrigin.y + w.rect.top};
  RECT area = IntersectRects(clip, RECT{origin.x, origin.y, origin.x + w.Width(),
                                        origin.y + w.Height()});
  if (RectEmpty(area)) return;
  const gdi::Surface& src = *w.surface;
  for (int y = area.top; y < area.bottom; ++y) {
    std::memcpy(screen.Row(y) + area.left, src.Row(y - origin.y) + (area.left - origin.x),
                static_cast<size_t>(area.right - area.left) * sizeof(uint32_t));
  }
  for (const Window* child : w.children) DrawWindow(screen, *child, origin, area);
}

}  // namespace

Compositor::Compositor() : screen_(kScreenWidth, kScreenHeight) {}

Rect Compositor::Compose(const WindowManager& windows, const Region& changed) {
  RECT screenRect = screen_.Bounds();
  for (const RECT& r : changed.Rects()) {
    RECT area = IntersectRects(r, screenRect);
    if (RectEmpty(area)) continue;
    for (int y = area.top; y < area.bottom; ++y)
      std::fill(screen_.Row(y) + area.left, screen_.Row(y) + area.right, 0u);
    for (const Window* top : windows.TopLevel()) DrawWindow(screen_, *top, POINT{0, 0}, area);
  }
  RECT b = IntersectRects(changed.Bounds(), screenRect);
  return Rect{b.left, b.top, b.right, b.bottom};
}

}  // namespace ce::user
