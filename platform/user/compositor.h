// The screen: the windows' pixels put together in their stacking order.
#pragma once

#include <windows.h>

#include <vector>

#include "device/backend.h"
#include "gdi/surface.h"
#include "user/region.h"

namespace ce::user {

class WindowManager;
struct Window;

class Compositor {
 public:
  Compositor();

  // Rebuilds the changed part of the screen from the shown windows; returns its bounds, the
  // one rectangle of the screen that changed. Each changed rectangle is copied from the topmost
  // window that covers it whole and from the windows above that one, not from those beneath.
  Rect Compose(const WindowManager& windows, const Region& changed);
  const gdi::Surface& Screen() const { return screen_; }

 private:
  // A shown window over the rectangle being composed, in stacking order, bottom first.
  struct Layer {
    const Window* window;
    POINT origin;  // of its client area, in screen coordinates
    RECT visible;  // what of it lies on screen inside its ancestors, in screen coordinates
  };
  void Collect(const Window& window, POINT parentOrigin, const RECT& clip, const RECT& area);
  void ComposeArea(const WindowManager& windows, const RECT& area);

  gdi::Surface screen_;
  std::vector<Layer> layers_;  // kept between calls so that composing allocates nothing
};

}  // namespace ce::user
