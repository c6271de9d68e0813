// The handheld's shell library in the Windows build: the declarations the device has, on the
// platform's own windows.h, implemented by platform/win32/screen.cpp.
#pragma once

#include "../../include/aygshell.h"
