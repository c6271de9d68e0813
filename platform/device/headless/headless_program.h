// Runs a program on the headless device, as a person would use it: the program runs on a thread
// of its own while this side waits, and every action here (a tap, time passing) lets it run
// until it waits for input again. While this side runs, the program stands still, so the device
// may be inspected freely.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "device/device.h"
#include "device/headless/headless_backend.h"

namespace ce {

class HeadlessProgram {
 public:
  // Starts a device and runs `entry` on it until the program first waits for input.
  // `prepare` runs on the device before the entry (registering resources, setting the clock).
  explicit HeadlessProgram(std::function<int()> entry,
                           std::function<void(Device&, HeadlessBackend&)> prepare = {});
  // Ends a program that still runs, by unwinding its thread.
  ~HeadlessProgram();
  HeadlessProgram(const HeadlessProgram&) = delete;
  HeadlessProgram& operator=(const HeadlessProgram&) = delete;

  void Press(int x, int y) { Input({InputEvent::Kind::StylusDown, x, y}); }
  void Move(int x, int y) { Input({InputEvent::Kind::StylusMove, x, y}); }
  void Release(int x, int y) { Input({InputEvent::Kind::StylusUp, x, y}); }
  void Tap(int x, int y);
  void FocusLost() { Input({InputEvent::Kind::FocusLost}); }
  void FocusGained() { Input({InputEvent::Kind::FocusGained}); }
  void Close() { Input({InputEvent::Kind::Close}); }
  // A key of the desktop's keyboard, by its virtual-key code, with the modifiers held
  // (InputEvent::kShift, kControl).
  void Key(int code, int modifiers = 0) { Input({InputEvent::Kind::Key, 0, 0, code, modifiers}); }
  // Lets `ms` milliseconds pass; every timer fires at its own time on the way.
  void Advance(uint64_t ms);

  bool Finished() const { return finished_; }
  // The entry's result, once it has returned.
  std::optional<int> ExitCode() const { return exitCode_; }

  Device& GetDevice() { return *device_; }
  HeadlessBackend& Backend() { return *backend_; }
  const gdi::Surface& Screen() const { return backend_->Frame(); }

 private:
  void Input(const InputEvent& event);

  HeadlessBackend* backend_;
  std::unique_ptr<Device> device_;
  std::thread thread_;
  bool finished_ = false;
  std::optional<int> exitCode_;
};

}  // namespace ce
