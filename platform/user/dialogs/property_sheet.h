// The property sheet: a modal window over its owner, full screen below the navigation bar, with
// "ok" there, its pages above (or, for a sheet of the older style, below) a strip of tabs. Each
// page is a child dialog made from its template the first time its tab is chosen.
#pragma once

#include <windows.h>

#include <optional>

namespace ce::user {

inline constexpr wchar_t kPropertySheetClass[] = L"ce.PropertySheet";
inline constexpr wchar_t kSheetTabsClass[] = L"ce.SheetTabs";

LRESULT PropertySheetProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SheetTabsProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Shows the page `step` pages on from the one shown (back for a negative step), round the ends,
// passing over the pages that cannot be made. False when `sheet` is not a property sheet.
bool TurnSheetPage(HWND sheet, int step);

// For those who drive the device: the open sheet (null for none), its page windows (null for a
// page not made yet), the page shown, and where a page's tab lies on the screen.
HWND OpenPropertySheet();
HWND SheetPage(HWND sheet, int index);
int SheetCurrentPage(HWND sheet);
std::optional<RECT> SheetTab(HWND sheet, int index);

}  // namespace ce::user
