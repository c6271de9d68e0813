// The desktop backend: the screen in an SDL window, scaled by a whole number; the mouse as the
// stylus; the window's focus as activation.
//
// The window's own keys: Ctrl+plus and Ctrl+minus make the screen one step larger or smaller,
// F11 switches to full screen and back. Resizing the window snaps it to the nearest whole scale.
// Full screen (and a maximised window) shows the largest whole scale that fits, centred on black.
// Without a window manager, the window itself covers the display for full screen.
//
// Only a backend that shows a window is made: SDL's off-screen drivers are refused. SIGTERM,
// SIGINT and SIGHUP close the window as its close button does.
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
  // Called when the connection to the display breaks, on the program's thread, from inside the
  // call that found it broken; the backend shows and reads nothing from then on. The process
  // ends with code 1 when it returns.
  std::function<void()> displayLost;
};

// Null, having said why on standard error, when SDL cannot open a window (no display).
std::unique_ptr<Backend> CreateSdlBackend(const SdlOptions& options);

}  // namespace ce
