// The message boxes open on the device, for those who drive it (tests, tools).
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace ce::user {

struct OpenMessageBox {
  HWND box;
  HWND owner;
  std::wstring caption;
  std::wstring text;
  UINT icon;       // MB_ICONHAND, MB_ICONQUESTION, ... or 0
  bool hasCancel;  // OK and Cancel, else OK alone
};

// The open message boxes, the most recent last.
std::vector<OpenMessageBox> OpenMessageBoxes();
// Where a box's button (IDOK, IDCANCEL) lies on the screen; nothing when it has none.
std::optional<RECT> MessageBoxButton(HWND box, int id);

int RunMessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

}  // namespace ce::user
