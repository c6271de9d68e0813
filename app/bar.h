// The button bar along the bottom of the screen, and the commands of the program.
#pragma once

#include <windows.h>

// Which buttons the bar shows.
#define BAR_NONE 1
#define BAR_TITLE 2
#define BAR_PLAYING 3
#define BAR_OVER 4

// Commands; the buttons' control ids are the command numbers.
#define CMD_START 101
#define CMD_OPTIONS 102
#define CMD_ABOUT 103
#define CMD_RETURN 104
#define CMD_RESTART 105

extern int BarState;
extern RECT barRect;
extern HWND optionsButton;
extern HWND aboutButton;
extern HWND returnButton;
extern HWND restartButton;

LRESULT CALLBACK MenuWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
int CreateMenuButtons(HWND bar);
void DrawButtonNormal(HINSTANCE instance, HDC dc, UINT id);
void DrawButtonPressed(HINSTANCE instance, HDC dc, UINT id);
void SetBarState(int state);
// 1 when the command was carried out or ignored, 0 when it failed and the program must end.
int DoCommand(UINT command);
