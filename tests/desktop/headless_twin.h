// The game on a headless device of the test's own, played in step with the program in a real
// window: the same hive, the same stopped clock, the same taps. What its screen shows is what
// the window must show, pixel for pixel.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "device/headless/headless_program.h"
#include "gdi/surface.h"
#include "x_session.h"

// The tick count at which both clocks stand (ZORVAT_STOPPED_CLOCK for the window's program):
// it seeds the mazes, and the navigation bar shows 15:14.
inline constexpr uint64_t kStoppedClock = 20021222;

class HeadlessTwin {
 public:
  // Starts the game with its hive at `hive`, installing it first when there is none, as the
  // program does.
  explicit HeadlessTwin(const std::filesystem::path& hive);
  ~HeadlessTwin();

  ce::HeadlessProgram& Program() { return *program_; }
  const ce::gdi::Surface& Screen() const { return program_->Screen(); }
  const std::filesystem::path& Hive() const { return hive_; }

 private:
  std::filesystem::path hive_;
  std::optional<std::string> oldHive_;
  std::unique_ptr<ce::HeadlessProgram> program_;
};

// Waits (a few seconds at most) until the window shows `want`, pixel for pixel. When it does
// not, the window's picture, the wanted one and their difference are kept as PNG files in the
// folder of failed screens, under `name`, and the message says where.
::testing::AssertionResult ShowsTheSame(XSession& window, const ce::gdi::Surface& want,
                                        const std::string& name);
// The same for the whole window at its size (each screen pixel a square, or the screen centred
// on black).
::testing::AssertionResult WindowShows(XSession& window, const ce::gdi::Surface& want,
                                       const std::string& name);

// The screen enlarged `scale` times and centred in a black picture of width x height.
ce::gdi::Surface Enlarged(const ce::gdi::Surface& screen, int scale, int width, int height);

// A person playing both: each click and drag goes to the window and to the twin alike.
class BothSides {
 public:
  BothSides(XSession& window, HeadlessTwin& twin) : window_(window), twin_(twin) {}
  void Tap(int x, int y);
  void Tap(const RECT& r) { Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2); }
  void Drag(const std::vector<std::pair<int, int>>& points);
  // A key: to the window as xdotool names it ("ctrl+Tab"), to the twin as the device's
  // virtual-key code with its modifiers (InputEvent::kShift, kControl).
  void Key(const std::string& keys, int code, int modifiers = 0);
  // The window shows what the twin shows.
  ::testing::AssertionResult Same(const std::string& name) {
    return ShowsTheSame(window_, twin_.Screen(), name);
  }

 private:
  XSession& window_;
  HeadlessTwin& twin_;
};
