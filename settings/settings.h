// The four user settings, kept in the registry between runs.
#pragma once

#include <windows.h>

typedef struct tagSettings {
  LONG EnableSound;  // sound effects play only when exactly 1
  LONG Size;         // cells along each side of the maze, 10 to 25
  LONG TimerMode;    // 0 stopwatch, 1 count-down
  LONG TimerLimit;   // count-down of 15 * (TimerLimit + 1) seconds, 0 to 5
} Settings;

extern Settings settings;

// 1 when all four values were read and are in range, otherwise 0.
int LoadSettings(void);
// 1 when all four values were written, otherwise 0.
int SaveSettings(void);

// 0 on success, E_FAIL on any failure.
HRESULT ReadRegistryDword(HKEY root, LPCWSTR path, LPCWSTR name, DWORD* value, DWORD* size);
HRESULT WriteRegistryDword(HKEY root, LPCWSTR path, LPCWSTR name, const DWORD* value);
