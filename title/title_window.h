// The title screen: metal background, logo, copyright banner and a blinking tap-to-start prompt.
#pragma once

#include <windows.h>

LRESULT CALLBACK TitleWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
int InitTitleWindow(HWND window);
void ReleaseTitleWindow(HWND window);
int StartTitleTimer(HWND window);
int StopTitleTimer(HWND window);
void CALLBACK TitleTimerProc(HWND window, UINT message, UINT_PTR id, DWORD time);
