// Kernel services: the tick count, from the backend's monotonic clock.
#include <windows.h>

#include "device/device.h"

DWORD GetTickCount(void) {
  return static_cast<DWORD>(ce::Device::Current().GetBackend().Milliseconds());
}
