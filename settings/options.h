// The Options sheet: General, Maze Size and Timer pages over the four settings.
#pragma once

#include <windows.h>
#include <commctrl.h>

void ShowOptionsSheet(HWND parent);
int CALLBACK OptionsSheetCallback(HWND sheet, UINT message, LPARAM lParam);
UINT CALLBACK OptionsPageCallback(HWND window, UINT message, PROPSHEETPAGEW* page);
INT_PTR CALLBACK GeneralPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK MazeSizePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK TimerPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
void PaintSizePreview(HWND preview);
