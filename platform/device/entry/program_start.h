// What every entry point does once its device runs: installs the program on a device that has
// never run it, registers the program's resources, shows its icon, starts answering the other
// devices, and runs WinMain.
#pragma once

#include "device/device.h"

namespace ce {

// WinMain's exit code; 1 when the program's resources are damaged.
int StartProgram(Device& device);

}  // namespace ce
