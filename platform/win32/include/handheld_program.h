// Included before every source of a handheld program in the Windows build: the platform's
// headers, then the handheld's calls of handheld.h in place of the platform's own.
#pragma once

#include "handheld.h"

#define WinMain HandheldWinMain
#define CreateWindowExW HandheldCreateWindowExW
#define PropertySheetW HandheldPropertySheetW
#define RegOpenKeyExW HandheldRegOpenKeyExW
#define RegCreateKeyExW HandheldRegCreateKeyExW
