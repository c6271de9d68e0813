// Timers: each fires as a WM_TIMER message when its period has passed and nothing else waits.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace ce::user {

class Timers {
 public:
  // Sets or resets the timer (hwnd, id); returns the id that names it, 0 on failure.
  UINT_PTR Set(HWND hwnd, UINT_PTR id, UINT period, TIMERPROC proc, uint64_t now);
  bool Kill(HWND hwnd, UINT_PTR id);
  void KillAll(HWND hwnd);

  // The first timer due at `now`, as its message; the timer's next turn starts now. A timer
  // that fell behind fires once, not once for every period missed.
  std::optional<MSG> TakeDue(HWND filter, uint64_t now);
  std::optional<uint64_t> NextDeadline() const;
  size_t Count() const { return timers_.size(); }

 private:
  struct Timer {
    HWND hwnd;
    UINT_PTR id;
    uint64_t period;
    TIMERPROC proc;
    uint64_t due;
  };
  std::vector<Timer> timers_;
  UINT_PTR nextThreadTimer_ = 0x7F00;
};

}  // namespace ce::user
