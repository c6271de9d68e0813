// What the drawing and text programs need of the system they run on beside the platform's API:
// a 32-bit bitmap to draw into, its pixels read back, and the module of the game's resources.
// win32_canvas.cpp defines them for the platform and device_canvas.cpp for our device, each
// with the program's entry, which hands the arguments (UTF-8) to RunProgram.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

// A new width x height bitmap of 32-bit pixels, for a memory context to draw into.
HBITMAP NewCanvasBitmap(int width, int height);
// The bitmap's pixels as 0x00RRGGBB, rows top-down.
std::vector<uint32_t> ReadCanvasBitmap(HBITMAP bitmap, int width, int height);
// The program's module, holding the game's resources.
HINSTANCE ProgramInstance();
// The program itself, the same on both systems: 0 on success, 2 for arguments it does not take.
int RunProgram(int argc, char** argv);
