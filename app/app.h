// The application shell: start-up, the main window, the message helper and the state the
// screens share.
#pragma once

#include <windows.h>

#define NAME_LENGTH 255
#define BAR_HEIGHT 26

extern HINSTANCE appInstance;
extern WCHAR appName[NAME_LENGTH];    // string 1: main window class, message box caption
extern WCHAR appTitle[NAME_LENGTH];   // string 2: main window title
extern WCHAR makerName[NAME_LENGTH];  // string 3: part of the registry path
extern HWND mainWindow;
extern HWND barWindow;
extern HWND titleWindow;
extern HWND mazeWindow;
extern int clientWidth;   // the main window's client size, read once at its creation
extern int clientHeight;
// 1 while stylus input on the maze, the game clock and the title blink must do nothing.
extern int paused;
extern HBITMAP digitFont;  // bitmap 103: the digits of the time display

// The window class names, from strings 50 to 52.
extern WCHAR menuClassName[NAME_LENGTH];
extern WCHAR titleClassName[NAME_LENGTH];
extern WCHAR mazeClassName[NAME_LENGTH];

int InitInstance(HINSTANCE instance);
LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
int LoadDigitFont(void);
void FreeDigitFont(void);
void PauseApp(void);
void ResumeApp(void);

// Shows one message box with a string-table text and appName as caption, after a beep when
// beep is not 0; returns what the box returned.
int ShowMessage(HWND owner, UINT textId, UINT beep, UINT style);

// Message styles used throughout.
#define MESSAGE_ERROR (MB_OK | MB_ICONERROR)
#define MESSAGE_QUESTION (MB_OKCANCEL | MB_ICONQUESTION)
#define MESSAGE_INFORMATION (MB_OK | MB_ICONINFORMATION)
