// The desktop backend: the screen in an SDL window, scaled by a whole number; the mouse as the
// stylus; the window's focus as activation.
#pragma once

#include <memory>

#include "device/backend.h"

namespace ce {

struct SdlOptions {
  int scale = 0;  // 0: the largest whole scale that fits the display
};

// Null when SDL cannot open a window (no display).
std::unique_ptr<Backend> CreateSdlBackend(const SdlOptions& options);

}  // namespace ce
