// The whole program on the headless device, played by a stream of events (stylus, clock,
// focus, answers to boxes and dialogs), with the game's state checked after each one: the
// walls, entrance and exit stay as they were generated, and the trail is one simple path
// through open sides that ends at the player and starts on the entrance or next to it. The
// fuzzer of the game and the soak share it.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "device/headless/headless_program.h"
#include "maze/grid.h"

namespace zorvat_fuzz {

struct Settings {
  int enableSound = 1;
  int size = 10;
  int timerMode = 0;
  int timerLimit = 0;
};

struct Event {
  enum Kind : uint8_t {
    Press,         // the stylus goes down at (a, b), over the maze mostly
    Move,          // it moves there while down
    Release,       // it comes up there
    Tap,           // down and up there
    Wait,          // a * 8 milliseconds pass
    Focus,         // the device's window loses the focus, or gets it back
    Answer,        // the box on top is answered (OK, or Cancel for an odd a); or the dialog's ok
    TapAnywhere,   // down and up at (a, b) anywhere on the screen
    kKinds,
  };
  uint8_t kind;
  uint8_t a;
  uint8_t b;
};

// What the maze looked like when its game began, and the checks against it.
class MazeWatch {
 public:
  // Checks the state now; what is wrong, or empty. A new maze window starts a new record.
  std::string Check();
  // The number of games seen so far.
  int Games() const { return games_; }

 private:
  HWND game_ = nullptr;
  int games_ = 0;
  LONG cols_ = 0, rows_ = 0;
  GridPos start_{}, exit_{};
  std::array<WORD, GRID_SIDE * GRID_SIDE> generated_{};
};

class GameDriver {
 public:
  // Writes the settings to the hive file and starts the program, on the title screen.
  GameDriver(const std::filesystem::path& hive, const Settings& settings);
  ~GameDriver();

  // Plays one event. Returns what is wrong afterwards, or empty.
  std::string Apply(const Event& event);

  ce::HeadlessProgram& Program() { return *program_; }
  // Whether the device's window has the focus (Focus events toggle it).
  bool Focused() const { return focused_; }
  MazeWatch& Watch() { return watch_; }

 private:
  std::unique_ptr<ce::HeadlessProgram> program_;
  MazeWatch watch_;
  bool pressed_ = false;
  bool focused_ = true;
};

}  // namespace zorvat_fuzz
