// rand and srand of the platform runtime. These definitions take the place of the host C
// library's for every program linked with the device.
#include <windows.h>

#include "device/device.h"
#include "runtime/crt.h"

extern "C" int rand(void) CE_LIBC_NOEXCEPT { return ce::Device::Current().Crt().Next(); }

extern "C" void srand(unsigned int seed) CE_LIBC_NOEXCEPT { ce::Device::Current().Crt().Seed(seed); }
