// The page header strip of every dialog screen, and the About dialog.
#pragma once

#include <windows.h>

#define HEADER_HEIGHT 24

// Paints a header strip with the string-table text of the given id.
void PaintPageHeader(HWND header, UINT textId);
// Fills a rectangle with a solid colour; returns the result of deleting the brush.
BOOL FillSolidRect(HDC dc, RECT rect, COLORREF color);
INT_PTR CALLBACK AboutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
