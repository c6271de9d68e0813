// The thread's queue of posted messages and its quit flag.
#pragma once

#include <windows.h>

#include <deque>
#include <optional>

namespace ce::user {

// Which messages a GetMessageW call takes: a window (null for any) and a range of message
// numbers (0, 0 for all).
struct MessageFilter {
  HWND hwnd = nullptr;
  UINT first = 0;
  UINT last = 0;

  bool Takes(HWND target, UINT message) const;
};

class MessageQueue {
 public:
  // As many posted messages as the platform lets a queue hold; posting more fails.
  static constexpr size_t kMostPosted = 10000;

  bool Post(const MSG& msg) {
    if (posted_.size() >= kMostPosted) return false;
    posted_.push_back(msg);
    return true;
  }
  size_t Posted() const { return posted_.size(); }
  std::optional<MSG> TakePosted(const MessageFilter& filter);
  bool HasPosted() const { return !posted_.empty(); }
  // Drops the messages posted to a window that is gone.
  void DropFor(HWND hwnd);

  void PostQuit(int exitCode) {
    quit_ = true;
    exitCode_ = exitCode;
  }
  // The quit message, once; it comes when no posted message is left.
  std::optional<MSG> TakeQuit();
  bool QuitPending() const { return quit_; }

 private:
  std::deque<MSG> posted_;
  bool quit_ = false;
  int exitCode_ = 0;
};

// Takes a quit message that is waiting out of the queue for the object's life and puts it back
// at the end, unless a newer one came meanwhile: a message box opened after the program asked
// to end still waits for its answer, so that the program can say why it ends.
class HeldQuit {
 public:
  explicit HeldQuit(MessageQueue& queue) : queue_(queue), quit_(queue.TakeQuit()) {}
  ~HeldQuit() {
    if (quit_ && !queue_.QuitPending()) queue_.PostQuit(static_cast<int>(quit_->wParam));
  }
  HeldQuit(const HeldQuit&) = delete;
  HeldQuit& operator=(const HeldQuit&) = delete;

 private:
  MessageQueue& queue_;
  std::optional<MSG> quit_;
};

}  // namespace ce::user
