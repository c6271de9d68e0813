// What every entry point does once its device runs: installs the program on a device that has
// never run it, registers the program's resources, shows its icon, starts answering the other
// devices, and runs WinMain.
#pragma once

#include <functional>

#include "device/device.h"

namespace ce {

// WinMain's exit code; 1 when the program's resources are damaged.
int StartProgram(Device& device);

// Calls `shown` whenever a message box shows message 500, which ends a start whose stored
// settings cannot be read, so that the entry can say on its host where they are and what puts
// them right.
void WatchForUnreadableSettings(std::function<void()> shown);

}  // namespace ce
