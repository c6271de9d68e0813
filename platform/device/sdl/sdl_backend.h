// The desktop backend: the screen in an SDL window, scaled by a whole number; the mouse as the
// stylus; the window's focus as activation.
//
// The window's own keys: Ctrl+plus and Ctrl+minus make the screen one step larger or smaller,
// F11 switches to full screen and back. Resizing the window snaps it to the nearest whole scale.
// Full screen (and a maximised window) shows the largest whole scale that fits, centred on black.
//
// Input waits in SDL's own queue, which SDL bounds, until the device reads it: the device takes
// all of it in every round of its message loop. The backend keeps no queue of its own.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "device/backend.h"

namespace ce {

struct SdlOptions {
  int scale = 0;                 // asked for on the command line; 0 for none
  std::optional<int> remembered;  // the scale the player chose last, if any
  // Told each scale the player chooses while the program runs (keys or resizing).
  std::function<void(int)> chosen;
};

// Null when SDL cannot open a window (no display).
std::unique_ptr<Backend> CreateSdlBackend(const SdlOptions& options);

}  // namespace ce
