#include "user/window.h"

#include "gdi/surface.h"

namespace ce::user {

Window::Window() = default;
Window::~Window() = default;

POINT Window::ScreenOrigin() const {
  POINT p{rect.left, rect.top};
  for (const Window* w = parent; w != nullptr; w = w->parent) {
    p.x += w->rect.left;
    p.y += w->rect.top;
  }
  return p;
}

bool Window::Shown() const {
  for (const Window* w = this; w != nullptr; w = w->parent)
    if (!w->visible) return false;
  return true;
}

bool Window::Usable() const {
  for (const Window* w = this; w != nullptr; w = w->parent)
    if (!w->enabled) return false;
  return true;
}

Window* Window::TopLevel() {
  Window* w = this;
  while (w->parent != nullptr) w = w->parent;
  return w;
}

}  // namespace ce::user
