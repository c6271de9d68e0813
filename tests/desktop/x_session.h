// An X server of the test's own, the program running on it, and the means to look at its window
// and use it: screenshots through Xlib, clicks through xdotool, the close button through the
// window manager's protocol.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "gdi/surface.h"

class XSession {
 public:
  // Starts Xvfb on a free display; Ok() tells whether it came up.
  XSession();
  ~XSession();
  bool Ok() const { return display_ != nullptr; }

  // Starts the program with these extra environment entries; false when its window does not
  // appear within a few seconds.
  bool Launch(const std::vector<std::string>& environment);
  // The program's window as the screen shows it now: 240 x 320 at scale 1.
  ce::gdi::Surface Capture();
  // A click at a point of the device's screen.
  void Click(int x, int y);
  // Presses at the first point, moves through the others and releases at the last.
  void Drag(const std::vector<std::pair<int, int>>& points);
  // Asks the window manager's way to close the window, then waits for the program to end;
  // its exit status, or nothing when it did not end.
  std::optional<int> CloseAndWait();
  // Sends the program a signal, then waits for it to end, as CloseAndWait does.
  std::optional<int> SignalAndWait(int signal);

 private:
  int Run(const std::vector<std::string>& argv);
  std::optional<int> WaitForExit();

  std::string name_;  // ":N"
  pid_t server_ = 0;
  pid_t program_ = 0;
  void* display_ = nullptr;  // the Xlib connection
  unsigned long window_ = 0;
};
