#include "device/headless/headless_backend.h"

#include "device/png.h"

#include <cstdio>
#include <cstdlib>

namespace ce {

HeadlessBackend::HeadlessBackend() : blank_(kScreenWidth, kScreenHeight) {}

void HeadlessBackend::Push(const InputEvent& event) {
  std::lock_guard lock(mutex_);
  events_.push_back(event);
  turn_.notify_all();
}

bool HeadlessBackend::Play(std::shared_ptr<const sound::Pcm> pcm, sound::Voice voice,
                           const std::string& what) {
  if (!pcm) return audio_;  // stopping a voice
  sounds_.push_back(PlayedSound{what, voice, now_, pcm->Seconds(), audio_});
  return audio_;
}

void HeadlessBackend::Raise() {
  ++raises_;
  if (standalone_) std::fputs("headless: raised\n", stderr);
}

std::optional<InputEvent> HeadlessBackend::WaitEvent(std::optional<uint64_t> deadline) {
  for (;;) {
    std::unique_lock lock(mutex_);
    if (!events_.empty()) {
      InputEvent e = events_.front();
      events_.pop_front();
      return e;
    }
    if (deadline && *deadline <= now_) return std::nullopt;
    if (standalone_) {
      turn_.wait(lock, [this] { return !events_.empty(); });
      continue;
    }
    if (!threaded_) {
      std::fputs("HeadlessBackend: the program waits for input, but nothing drives it\n", stderr);
      std::abort();
    }
    // Nothing to do before the deadline: the driver's turn.
    programWaiting_ = true;
    waitingDeadline_ = deadline;
    programTurn_ = false;
    turn_.notify_all();
    turn_.wait(lock, [this] { return programTurn_; });
    programWaiting_ = false;
    if (terminating_) throw Terminated{};
  }
}

void HeadlessBackend::Present(const gdi::Surface& screen, const Rect& changed) {
  shown_ = &screen;
  presented_.push_back(changed);
}

bool HeadlessBackend::SaveFrame(const std::string& path, int scale) const {
  return WritePng(path, Frame(), scale);
}

void HeadlessBackend::AttachProgramThread() {
  std::lock_guard lock(mutex_);
  threaded_ = true;
  programTurn_ = false;
}

void HeadlessBackend::AwaitFirstTurn() {
  std::unique_lock lock(mutex_);
  turn_.wait(lock, [this] { return programTurn_; });
  if (terminating_) throw Terminated{};
}

std::optional<uint64_t> HeadlessBackend::RunProgram() {
  std::unique_lock lock(mutex_);
  if (ended_) return std::nullopt;
  programTurn_ = true;
  turn_.notify_all();
  turn_.wait(lock, [this] { return !programTurn_ || ended_; });
  return ended_ ? std::nullopt : waitingDeadline_;
}

void HeadlessBackend::ProgramEnded() {
  std::lock_guard lock(mutex_);
  ended_ = true;
  programTurn_ = false;
  turn_.notify_all();
}

void HeadlessBackend::Terminate() {
  std::unique_lock lock(mutex_);
  if (ended_) return;
  terminating_ = true;
  programTurn_ = true;
  turn_.notify_all();
  turn_.wait(lock, [this] { return ended_; });
}

}  // namespace ce
