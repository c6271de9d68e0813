// The screen: the windows' pixels put together in their stacking order.
#pragma once

#include "device/backend.h"
#include "gdi/surface.h"
#include "user/region.h"

namespace ce::user {

class WindowManager;

class Compositor {
 public:
  Compositor();

  // Rebuilds the changed part of the screen from the shown windows; returns its bounds.
  Rect Compose(const WindowManager& windows, const Region& changed);
  const gdi::Surface& Screen() const { return screen_; }

 private:
  gdi::Surface screen_;
};

}  // namespace ce::user
