// A backend without a screen: a virtual clock, scripted stylus input, the frames presented.
//
// The program may run on the caller's own thread (tests that call the device directly) or on a
// thread of its own under a HeadlessProgram, which hands control back and forth so that only
// one side runs at a time.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

#include "device/backend.h"
#include "gdi/surface.h"
#include "sound/mixer.h"

namespace ce {

class HeadlessBackend final : public Backend {
 public:
  HeadlessBackend();

  uint64_t Milliseconds() override { return now_; }
  // The clock of a headless device starts at 9:41 and runs with the virtual clock.
  uint64_t WallClockMilliseconds() override { return (9 * 60 + 41) * 60000ull + now_; }
  std::optional<InputEvent> WaitEvent(std::optional<uint64_t> deadline) override;
  void Present(const gdi::Surface& screen, const Rect& changed) override;
  void Raise() override;
  void Wake() override { Push({InputEvent::Kind::Wake}); }
  bool Play(std::shared_ptr<const sound::Pcm> pcm, sound::Voice voice,
            const std::string& what) override;

  // Every sound the program tried to start, in order, and whether it played.
  struct PlayedSound {
    std::string what;
    sound::Voice voice;
    uint64_t at;  // Milliseconds() when it started
    double seconds;
    bool played;
  };
  const std::vector<PlayedSound>& Sounds() const { return sounds_; }
  void ClearSounds() { sounds_.clear(); }
  // Without an audio output, every sound fails to play.
  void SetAudioAvailable(bool available) { audio_ = available; }

  void SetMilliseconds(uint64_t now) { now_ = now; }
  void Advance(uint64_t ms) { now_ += ms; }
  // Queues an event for the program's next look at its input; may be called from any thread.
  void Push(const InputEvent& event);
  // A program on its own, with no driver: when it waits, it waits for pushed events while its
  // clock stands still. Raises are reported on standard error.
  void SetStandalone() { standalone_ = true; }

  // The screen as last presented, the rectangles presented so far, and how often the program
  // asked to be raised. With no display of its own, the headless device shows the device's
  // screen where it lies (it changes only as the next frame is presented), so presenting copies
  // nothing; the frame is the device's screen while the device runs.
  const gdi::Surface& Frame() const { return shown_ != nullptr ? *shown_ : blank_; }
  // Writes the screen as last presented to a PNG file.
  bool SaveFrame(const std::string& path, int scale = 1) const;
  const std::vector<Rect>& Presented() const { return presented_; }
  void ClearPresented() { presented_.clear(); }
  int Raises() const { return raises_; }

  // ---- used by HeadlessProgram ----
  struct Terminated {};  // thrown on the program's thread to end it
  // Runs the program's thread until it waits for input again or ends; returns the deadline it
  // waits for, if any.
  std::optional<uint64_t> RunProgram();
  // Called by the driver before the program's thread starts, and by that thread first of all.
  void AttachProgramThread();
  void AwaitFirstTurn();
  void ProgramEnded();
  void Terminate();
  bool ProgramWaiting() const { return programWaiting_; }
  std::optional<uint64_t> WaitingDeadline() const { return waitingDeadline_; }

 private:
  uint64_t now_ = 0;
  std::deque<InputEvent> events_;
  gdi::Surface blank_;                   // the frame before the first is presented
  const gdi::Surface* shown_ = nullptr;  // the screen presented
  std::vector<Rect> presented_;
  int raises_ = 0;
  std::vector<PlayedSound> sounds_;
  bool audio_ = true;

  // Hand-over between the driving thread and the program's thread.
  std::mutex mutex_;
  std::condition_variable turn_;
  bool threaded_ = false;
  bool standalone_ = false;
  bool programTurn_ = false;
  bool programWaiting_ = false;
  bool ended_ = false;
  bool terminating_ = false;
  std::optional<uint64_t> waitingDeadline_;
};

}  // namespace ce
