// The message boxes open on the device, for those who drive it (tests, tools).
#pragma once

#include <windows.h>

#include <functional>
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

// Tells `watcher` the text of each message box as it opens, before the box waits for its
// answer: for an entry that repeats on the host what the device shows. One watcher at a time;
// an empty one stops it.
void WatchMessageBoxes(std::function<void(const std::wstring& text)> watcher);

int RunMessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

}  // namespace ce::user
