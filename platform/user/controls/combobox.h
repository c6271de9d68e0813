// The "combobox" class, as a drop-down list (CBS_DROPDOWNLIST).
#pragma once

#include <windows.h>

#include <optional>

namespace ce::user {

LRESULT ComboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The window class of the list a combo box opens.
LRESULT ComboListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
inline constexpr wchar_t kComboListClass[] = L"ce.ComboList";

// For those who drive the device: the open list of a combo box, and where its item of an index
// lies on the screen (nothing when the list is closed or the item is scrolled out of view).
HWND OpenComboList(HWND combo);
std::optional<RECT> ComboListItem(HWND combo, int index);

}  // namespace ce::user
