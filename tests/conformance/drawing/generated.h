// The drawing program's generated cases (generated.cpp).
#pragma once

#include <cstdint>

// Draws `count` cases from `seed` and writes generated.bin (each case's canvas, 48 x 40 pixels
// of 8-bit red, green and blue, rows top-down, one case after the other) and generated.txt (each
// case's calls and what they returned) into `folder`; false when they cannot be written.
bool DrawGeneratedCases(const char* folder, uint64_t seed, int count);
