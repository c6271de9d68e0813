// The one interface between the device and what it runs on (a desktop window, a test, a browser).
#pragma once

#include <cstdint>

namespace ce {

class Backend {
 public:
  virtual ~Backend() = default;

  // Monotonic milliseconds; the device's tick count derives from it.
  virtual uint64_t Milliseconds() = 0;
};

}  // namespace ce
