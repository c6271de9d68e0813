// The program's own resources. The build compiles the program's resource script into a .res
// file and embeds its bytes in the program under these two names; the program's entry point
// registers them as its module before WinMain runs, and WinMain receives that instance.
#pragma once

#include <windows.h>

#include "device/device.h"
#include "resource/module_table.h"

extern "C" const unsigned char ce_module_resources[];
extern "C" const unsigned long ce_module_resources_size;

namespace ce::resource {

// Registers the embedded resources as the program's module of the running device and returns
// its instance; null if the embedded bytes are not a well-formed .res file. Calling it again
// returns the same instance.
inline HINSTANCE RegisterProgramModule() {
  return Device::Current().Modules().RegisterProgram(ce_module_resources, ce_module_resources_size);
}

}  // namespace ce::resource
