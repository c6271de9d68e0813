// Given to the maze generator's source in the drawing program: the tick count that seeds each
// maze is the program's own, so that both systems carve the same mazes.
#pragma once

#include <windows.h>

DWORD ConformanceTickCount(void);
#define GetTickCount ConformanceTickCount
