// Kernel services: the system clock.
#pragma once

#include "windef.h"

// Milliseconds since the system started, wrapping after about 49.7 days.
DWORD GetTickCount(void);

// The program's entry point, which the program defines and the device calls.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand);

// ---- Resources ----

DECLARE_HANDLE(HRSRC);
typedef HANDLE HGLOBAL;

// A resource of a module by name and type (each an integer id made with MAKEINTRESOURCEW, or a
// string compared without regard to case); a null module stands for the program's own.
HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
// The resource's data, valid while the module lives; LockResource returns the same pointer.
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC resource);
