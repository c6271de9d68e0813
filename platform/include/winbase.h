// Kernel services: the system clock.
#pragma once

#include "windef.h"

// Milliseconds since the system started, wrapping after about 49.7 days.
DWORD GetTickCount(void);

// The program's entry point, which the program defines and the device calls.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand);
