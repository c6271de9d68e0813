// Everything the window manager keeps: windows, the message queue, timers, the screen.
#pragma once

#include <functional>
#include <string>

#include "user/compositor.h"
#include "user/controls/controls.h"
#include "user/input_queue.h"
#include "user/message_queue.h"
#include "user/timers.h"
#include "user/window_manager.h"

namespace ce::user {

struct UserState {
  UserState() { RegisterControlClasses(windows); }

  WindowManager windows;
  MessageQueue queue;
  InputQueue input;
  // The backend's waiting input has been read in this round; it is read again once paint and
  // timers have had their turn, or paint has had kPaintsInARound.
  bool inputRead = false;
  int paintsThisRound = 0;
  static constexpr int kPaintsInARound = 64;
  // The modifier keys (InputEvent::kShift, kControl) held with the key last taken from the input.
  int keyModifiers = 0;
  Timers timers;
  Compositor compositor;
  // The window that was active when the device's own window lost the focus; it becomes active
  // again when the focus comes back.
  HWND activeBeforeFocusLost = nullptr;
  bool focused = true;
  // The window with the keyboard focus (SetFocus); it receives the keys.
  HWND focus = nullptr;
  // Told the text of each message box as it opens (WatchMessageBoxes).
  std::function<void(const std::wstring&)> messageBoxWatcher;
};

}  // namespace ce::user
