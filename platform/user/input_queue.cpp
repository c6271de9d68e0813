#include "user/input_queue.h"

#include <algorithm>

namespace ce::user {

using Kind = InputEvent::Kind;

bool InputQueue::Waiting(Kind kind) const {
  return std::any_of(events_.begin(), events_.end(),
                     [kind](const InputEvent& e) { return e.kind == kind; });
}

bool InputQueue::KeepFocusChange(Kind kind) {
  auto last = std::find_if(events_.rbegin(), events_.rend(), [](const InputEvent& e) {
    return e.kind == Kind::FocusGained || e.kind == Kind::FocusLost;
  });
  if (last == events_.rend()) return true;
  if (last->kind != kind) events_.erase(std::next(last).base());  // the two cancel out
  return false;
}

void InputQueue::Add(const InputEvent& event) {
  ++record_.added;
  switch (event.kind) {
    case Kind::StylusDown:
      droppingStroke_ = Full();
      if (droppingStroke_) return Drop();
      break;
    case Kind::StylusMove:
      if (droppingStroke_) return Drop();
      if (events_.size() >= kEveryMove && events_.back().kind == Kind::StylusMove) {
        events_.back() = event;
        ++record_.coalesced;
        return;
      }
      break;
    case Kind::StylusUp:
      if (droppingStroke_) {
        droppingStroke_ = false;
        return Drop();
      }
      break;
    case Kind::Key:
      if (Full()) return Drop();
      break;
    case Kind::FocusGained:
    case Kind::FocusLost:
      if (Full() && !KeepFocusChange(event.kind)) return Drop();
      break;
    case Kind::Close:
    case Kind::Wake:
      if (Full() && Waiting(event.kind)) return Drop();
      break;
  }
  events_.push_back(event);
  record_.highWater = std::max(record_.highWater, events_.size());
}

std::optional<InputEvent> InputQueue::Take() {
  if (events_.empty()) return std::nullopt;
  InputEvent e = events_.front();
  events_.pop_front();
  ++record_.taken;
  return e;
}

}  // namespace ce::user
