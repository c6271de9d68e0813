#include "user/message_queue.h"

#include <algorithm>

namespace ce::user {

bool MessageFilter::Takes(HWND target, UINT message) const {
  if (hwnd != nullptr && target != hwnd) return false;
  if (first == 0 && last == 0) return true;
  return message >= first && message <= last;
}

std::optional<MSG> MessageQueue::TakePosted(const MessageFilter& filter) {
  auto it = std::find_if(posted_.begin(), posted_.end(),
                         [&](const MSG& m) { return filter.Takes(m.hwnd, m.message); });
  if (it == posted_.end()) return std::nullopt;
  MSG msg = *it;
  posted_.erase(it);
  return msg;
}

void MessageQueue::DropFor(HWND hwnd) {
  std::erase_if(posted_, [&](const MSG& m) { return m.hwnd == hwnd; });
}

std::optional<MSG> MessageQueue::TakeQuit() {
  if (!quit_) return std::nullopt;
  quit_ = false;
  MSG msg{};
  msg.message = WM_QUIT;
  msg.wParam = static_cast<WPARAM>(exitCode_);
  return msg;
}

}  // namespace ce::user
