// The maze window: its off-screen picture and the square the maze is drawn in.
#pragma once

#include <windows.h>

// The memory device context holding the window's whole picture.
extern HDC mazeBuffer;
// The square of the window's client area the maze is drawn in; width equals height.
extern RECT mazeSquare;
