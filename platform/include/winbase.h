// Kernel services: the system clock.
#pragma once

#include "windef.h"

// Milliseconds since the system started, wrapping after about 49.7 days.
DWORD GetTickCount(void);
