// For the tests of the desktop program, in a build with tests only: the device's clock stands
// still at a chosen tick count, and the navigation bar shows the time of day a headless device
// shows at that count, so that the program's screens can be compared pixel for pixel with a
// headless device's. ZORVAT_STOPPED_CLOCK=N, a number of milliseconds, asks for it.
//
// A clock that stands still never reaches a deadline: timers never fire and a wait lasts until
// the next input event.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "device/backend.h"

namespace ce {

class StoppedClock final : public Backend {
 public:
  StoppedClock(std::unique_ptr<Backend> backend, uint64_t at)
      : backend_(std::move(backend)), at_(at) {}

  // The tick count that ZORVAT_STOPPED_CLOCK asks for, if it names one.
  static std::optional<uint64_t> FromEnvironment() {
    const char* text = std::getenv("ZORVAT_STOPPED_CLOCK");
    if (text == nullptr || *text < '0' || *text > '9') return std::nullopt;
    char* end = nullptr;
    unsigned long long at = std::strtoull(text, &end, 10);
    if (*end != '\0') return std::nullopt;
    return at;
  }

  uint64_t Milliseconds() override { return at_; }
  // A headless device's clock of the day starts at 9:41 and runs with its tick count.
  uint64_t WallClockMilliseconds() override { return (9 * 60 + 41) * 60000ull + at_; }
  std::optional<InputEvent> WaitEvent(std::optional<uint64_t> deadline) override {
    // A deadline already reached is a look at the input that does not wait.
    if (deadline && *deadline <= at_) return backend_->WaitEvent(backend_->Milliseconds());
    return backend_->WaitEvent(std::nullopt);
  }
  void Present(const gdi::Surface& screen, const Rect& changed) override {
    backend_->Present(screen, changed);
  }
  void Raise() override { backend_->Raise(); }
  void SetWindowIcon(int width, int height, std::span<const uint32_t> pixels) override {
    backend_->SetWindowIcon(width, height, pixels);
  }
  bool Play(std::shared_ptr<const sound::Pcm> pcm, sound::Voice voice,
            const std::string& what) override {
    return backend_->Play(std::move(pcm), voice, what);
  }
  void Wake() override { backend_->Wake(); }
  int CloseRequests() const override { return backend_->CloseRequests(); }

 private:
  std::unique_ptr<Backend> backend_;
  uint64_t at_;
};

}  // namespace ce
