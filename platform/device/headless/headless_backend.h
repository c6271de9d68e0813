// A backend without a screen: a virtual clock that the caller advances.
#pragma once

#include <cstdint>

#include "device/backend.h"

namespace ce {

class HeadlessBackend final : public Backend {
 public:
  uint64_t Milliseconds() override { return now_; }

  void SetMilliseconds(uint64_t now) { now_ = now; }
  void Advance(uint64_t ms) { now_ += ms; }

 private:
  uint64_t now_ = 0;
};

}  // namespace ce
