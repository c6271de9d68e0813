// Sound: playing wave resources.
#pragma once

#include "windows.h"

#define SND_SYNC 0x00000000
#define SND_ASYNC 0x00000001
#define SND_NODEFAULT 0x00000002
#define SND_MEMORY 0x00000004
#define SND_PURGE 0x00000040
#define SND_RESOURCE 0x00040004

// Plays a sound; with SND_RESOURCE `sound` names a "WAVE" resource of `module`. With SND_ASYNC
// it returns at once. False when the sound cannot be played.
BOOL PlaySoundW(LPCWSTR sound, HMODULE module, DWORD flags);
