// What the drawing program needs of the system it runs on beside the platform's API: a 32-bit
// bitmap to draw into and its pixels read back. Each build has its own definition.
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
// The program on both systems, given its arguments (UTF-8):
//   <folder> [--seed <seed>] [--count <cases>] [--generated-only]
// draws the chosen cases and the generated ones (from seed 1 unless told, 4000 of them unless
// told) and writes them into the folder; 0 on success, 2 for arguments it does not take.
int RunDrawing(int argc, char** argv);
