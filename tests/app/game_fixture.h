// The whole program on the headless device, used as a player would: tapping the screen,
// reading its pixels, answering message boxes, reading the hive file.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/headless/headless_program.h"
#include "user/message_box.h"

// The hive as installing the program writes it.
extern const char kInstalledHive[];

// A hive holding the key with four values (each a .reg value text, e.g. "dword:0000000a").
std::string HiveWith(const std::string& enableSound, const std::string& size,
                     const std::string& timerMode, const std::string& timerLimit);

struct StartOptions {
  bool audio = true;   // an audio output is there
  bool peers = false;  // the device answers and asks other devices (the second instance)
};

class GameTest : public ::testing::Test {
 protected:
  GameTest();
  ~GameTest() override;

  // Writes the hive (nothing for no file) and starts the program.
  void Start(std::optional<std::string> hive = std::string(kInstalledHive),
             StartOptions options = StartOptions());

  ce::HeadlessProgram& Program() { return *program_; }
  ce::HeadlessBackend& Backend() { return program_->Backend(); }

  // Screen coordinates. The main window starts below the 26-row navigation bar.
  static constexpr int kTop = 26;
  void Tap(int x, int y) { program_->Tap(x, y); }
  void Advance(uint64_t ms) { program_->Advance(ms); }
  uint32_t Pixel(int x, int y) const { return program_->Screen().At(x, y); }

  // Whether the screen shows a bitmap resource at (x, y), comparing every pixel that is not the
  // colour key (all of them when `keyed` is false).
  ::testing::AssertionResult ShowsBitmap(int id, int x, int y, bool keyed = true,
                                         bool inverted = false);

  std::vector<ce::user::OpenMessageBox> Boxes() const { return ce::user::OpenMessageBoxes(); }
  // The text of the one message box open; fails the test when there is not exactly one.
  std::wstring BoxText() const;
  // Taps a button of the topmost message box.
  void Answer(int id);
  // The string-table text of an id, as the program loads it.
  std::wstring String(UINT id) const;

  std::string HiveText() const;
  std::filesystem::path HivePath() const { return dir_ / "registry.reg"; }
  const std::filesystem::path& Dir() const { return dir_; }

  // Window queries.
  std::vector<HWND> TopLevelWindows() const;
  // Where a window lies on the screen, and a tap on its middle.
  RECT ScreenRect(HWND hwnd) const;
  void TapWindow(HWND hwnd);
  void TapRect(const RECT& r) { Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<ce::HeadlessProgram> program_;
};
