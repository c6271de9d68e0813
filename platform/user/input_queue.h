// The device's input waiting to become messages: what the backend delivered, in order, and
// bounded however fast it comes.
//
// Every move waits in turn while the queue is short, so that a burst of moves (the host's
// events come in batches) still passes through every cell of a drag. Once kEveryMove events
// wait, a stylus move replaces a move that waits at the end of the queue, so that only the
// latest position of a drag waits (every move of a stroke goes to the window the stroke pressed,
// with the stylus held). Once the queue holds kCapacity events it takes no new press, key or
// focus change, but it never breaks a stroke: a press it refuses goes with its moves and its release,
// and the moves and the release of a press it took still come. A focus change that undoes one
// still waiting takes that one away, and one wake and one close request are enough.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

#include "device/backend.h"

namespace ce::user {

class InputQueue {
 public:
  static constexpr size_t kEveryMove = 64;
  static constexpr size_t kCapacity = 1024;

  void Add(const InputEvent& event);
  std::optional<InputEvent> Take();
  bool Empty() const { return events_.empty(); }
  size_t Size() const { return events_.size(); }

  // What became of the events, for those who measure the device.
  struct Record {
    uint64_t added = 0;      // every event given to Add
    uint64_t taken = 0;
    uint64_t coalesced = 0;  // moves replaced by a later move
    uint64_t dropped = 0;
    size_t highWater = 0;    // the most events waiting at once
  };
  const Record& Counts() const { return record_; }

 private:
  bool Full() const { return events_.size() >= kCapacity; }
  void Drop() { ++record_.dropped; }
  bool Waiting(InputEvent::Kind kind) const;
  // Whether a focus change arriving on a full queue still counts; it may undo a waiting one.
  bool KeepFocusChange(InputEvent::Kind kind);

  std::deque<InputEvent> events_;
  bool droppingStroke_ = false;  // a press was refused: its moves and release go with it
  Record record_;
};

}  // namespace ce::user
