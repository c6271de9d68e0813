#include "user/timers.h"

#include <algorithm>

namespace ce::user {

namespace {
constexpr uint64_t kMinimumPeriod = 10;  // shorter periods are raised to this
}

UINT_PTR Timers::Set(HWND hwnd, UINT_PTR id, UINT period, TIMERPROC proc, uint64_t now) {
  // A timer of no window gets an id of its own choosing.
  if (hwnd == nullptr) id = ++nextThreadTimer_;
  uint64_t ms = std::max<uint64_t>(kMinimumPeriod, std::min<uint64_t>(period, 0x7FFFFFFF));
  Kill(hwnd, id);
  timers_.push_back(Timer{hwnd, id, ms, proc, now + ms});
  // With a window, the platform answers a nonzero value; the id serves unless it is 0.
  return id != 0 ? id : 1;
}

bool Timers::Kill(HWND hwnd, UINT_PTR id) {
  auto it = std::find_if(timers_.begin(), timers_.end(),
                         [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  if (it == timers_.end()) return false;
  timers_.erase(it);
  return true;
}

void Timers::KillAll(HWND hwnd) {
  std::erase_if(timers_, [&](const Timer& t) { return t.hwnd == hwnd; });
}

std::optional<MSG> Timers::TakeDue(HWND filter, uint64_t now) {
  Timer* first = nullptr;
  for (Timer& t : timers_) {
    if (t.due > now || (filter != nullptr && t.hwnd != filter)) continue;
    if (first == nullptr || t.due < first->due) first = &t;
  }
  if (first == nullptr) return std::nullopt;
  first->due = now + first->period;
  MSG msg{};
  msg.hwnd = first->hwnd;
  msg.message = WM_TIMER;
  msg.wParam = first->id;
  msg.lParam = reinterpret_cast<LPARAM>(first->proc);
  msg.time = static_cast<DWORD>(now);
  return msg;
}

std::optional<uint64_t> Timers::NextDeadline() const {
  std::optional<uint64_t> next;
  for (const Timer& t : timers_)
    if (!next || t.due < *next) next = t.due;
  return next;
}

}  // namespace ce::user
