// An X server of the test's own, the program running on it, and the means to look at its window
// and use it: screenshots through Xlib, clicks through xdotool, the close button through the
// window manager's protocol.
#pragma once

#include <sys/types.h>

#include <cstdint>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "gdi/surface.h"

class XSession {
 public:
  // Starts Xvfb on a free display with a screen of this size; Ok() tells whether it came up.
  explicit XSession(int width = 480, int height = 640);
  ~XSession();
  bool Ok() const { return display_ != nullptr; }
  // The server's display name (":N"), for a client of the test's own.
  const std::string& DisplayName() const { return name_; }

  // Starts the program with these extra environment entries (each replacing the test's own
  // entry of that name; "NAME=" for none) and arguments; false when its window does not appear
  // within a few seconds.
  bool Launch(const std::vector<std::string>& environment,
              const std::vector<std::string>& arguments = {"--scale", "1"});
  // Starts the program as Launch does, without waiting for its window.
  bool Start(const std::vector<std::string>& environment,
             const std::vector<std::string>& arguments = {"--scale", "1"});
  // The program started last, while it runs; 0 when none.
  pid_t Program() const { return program_; }
  // The display, ":N".
  const std::string& Name() const { return name_; }
  // Runs another start of the program to its end, leaving the first running; its exit status,
  // or nothing when it did not end within a few seconds.
  std::optional<int> RunAnother(const std::vector<std::string>& environment,
                                const std::vector<std::string>& arguments = {"--scale", "1"});
  // The device's screen as the window shows it now, 240 x 320: one pixel of each square of
  // the window's whole scale.
  ce::gdi::Surface Capture();
  // The whole window as the screen shows it now, at its size.
  ce::gdi::Surface CaptureWindow();
  // The window's size in pixels.
  std::pair<int, int> WindowSize();
  // A click at a point of the device's screen (at the middle of its square at the window's
  // scale).
  void Click(int x, int y);
  // Presses at the first point, moves through the others and releases at the last (points of
  // the device's screen, as for Click).
  void Drag(const std::vector<std::pair<int, int>>& points);
  // Keys typed into the window, in xdotool's words ("ctrl+plus", "F11").
  void Key(const std::string& keys);
  // Resizes the window, as a person dragging its corner would.
  void Resize(int width, int height);

  // The icon the window shows the desktop (_NET_WM_ICON): its first image, 0xAARRGGBB.
  struct Icon {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
  };
  std::optional<Icon> WindowIcon();
  // The window's class (the class part of WM_CLASS), by which the desktop finds its entry.
  std::string WindowClass();

  // There is no window manager: the session plays its part for full-screen requests. Waits
  // (a few seconds at most) for the window to ask to enter or leave full screen, and does it:
  // the window covers the whole X screen, or keeps the size it asks for next. False when no
  // request came.
  bool HonourFullScreenRequest();

  // Maps a window of the session's own over the program's, filled with `colour`, and tells
  // whether the program's window lies above it now.
  void Cover(uint32_t colour);
  bool AboveCover();
  // Asks the window manager's way to close the window, then waits for the program to end;
  // its exit status, or nothing when it did not end.
  std::optional<int> CloseAndWait();
  // Sends the program a signal, then waits for it to end, as CloseAndWait does (for `ms`).
  std::optional<int> SignalAndWait(int signal, int ms = 10000);
  // Ends the X server under the program, as a logout or a crash of the server does, then
  // waits for the program to end, as CloseAndWait does. The session is over.
  std::optional<int> StopServerAndWait();

  // Plays a window manager's first part: the root window says one runs (the session still
  // does the rest, as HonourFullScreenRequest).
  void AnnounceWindowManager();
  // Where the window lies on the X screen.
  std::pair<int, int> WindowPosition();
  // What the program wrote to standard error so far, in the run started last.
  std::string ProgramErrors() const;

 private:
  int Run(const std::vector<std::string>& argv);
  std::optional<int> WaitForExit(int ms = 10000);

  unsigned long Root() const;

  std::string name_;  // ":N"
  int width_, height_;
  unsigned long cover_ = 0;
  pid_t server_ = 0;
  pid_t program_ = 0;
  std::string errors_;  // the file that holds the program's standard error
  void* display_ = nullptr;  // the Xlib connection
  unsigned long window_ = 0;
};
