// The modal loop of message boxes, dialogs and property sheets.
#pragma once

#include <windows.h>

#include <functional>

namespace ce::user {

// Shows `window` and retrieves and dispatches messages until `done` says so, the window is
// destroyed, or a quit message comes, which is put back for the loop outside. Meanwhile its
// owner (a top-level window, or null) is disabled, and timers and painting go on; keys aimed
// at the window go to HandleDialogKey first. The owner takes input again before this returns,
// so that destroying the window afterwards gives the activation back to it. False when a quit
// message ended the loop.
bool RunModal(HWND window, HWND owner, const std::function<bool()>& done);

}  // namespace ce::user
