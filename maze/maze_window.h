// The maze window: one game, its off-screen picture and its game clock.
#pragma once

#include <windows.h>

// The window's client rectangle, read at creation.
extern RECT mazeClient;
// The memory device context holding the window's whole picture, and its bitmap.
extern HDC mazeBuffer;
extern HBITMAP mazeBufferBitmap;
// The square of the window's client area the maze is drawn in; width equals height.
extern RECT mazeSquare;
// The seconds shown: counting up from 0 (stopwatch) or down to 0 (count-down).
extern LONG clockSeconds;
extern UINT_PTR clockTimer;

LRESULT CALLBACK MazeWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
int InitMazeWindow(HWND window);
void ReleaseMazeWindow(HWND window);
int RedrawMazeWindow(HWND window);
int StartClock(HWND window);
int StopClock(HWND window);
void CALLBACK ClockTimerProc(HWND window, UINT message, UINT_PTR id, DWORD time);
void DrawTimeDisplay(void);
