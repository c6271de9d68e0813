// State of the application shell shared by the screens.
#pragma once

#include <windows.h>

extern HWND mazeWindow;
// 1 while stylus input on the maze, the game clock and the title blink must do nothing.
extern int paused;
