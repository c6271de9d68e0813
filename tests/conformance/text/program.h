// What the text program needs of the system it runs on beside the platform's API: a 32-bit
// bitmap to draw into and its pixels read back. Each build has its own definition.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

// A new width x height bitmap of 32-bit pixels, for a memory context to draw into.
HBITMAP NewTextBitmap(int width, int height);
// The bitmap's pixels as 0x00RRGGBB, rows top-down.
std::vector<uint32_t> ReadTextBitmap(HBITMAP bitmap, int width, int height);
// The program's module, holding the game's resources.
HINSTANCE TextProgramInstance();

// The program on both systems: draws and measures every case into `folder` (pictures.bin,
// values.txt, calls.txt): the fixed charts, the game's texts, and `count` cases generated from
// `seed`. 0 on success.
int RunTextCases(const char* folder, unsigned seed, int count);
