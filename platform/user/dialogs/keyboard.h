// The keyboard in dialogs: the focus, and the keys a modal window takes before its controls do.
#pragma once

#include <windows.h>

#include "user/window.h"

namespace ce::user {

// The focus window when it lies inside `root`, else null.
HWND FocusWithin(const Window& root);
// Gives the focus back to `saved` when it is still a shown control of `root` and the focus is
// not in `root` already.
void RestoreFocus(const Window& root, HWND saved);

// The keys of a modal window (a dialog, a property sheet, a message box), for a WM_KEYDOWN
// aimed at it or inside it: Tab moves the focus to the next tab stop (Shift+Tab to the one
// before), Ctrl+Tab shows a property sheet's next page (Ctrl+Shift+Tab the one before), the
// arrows move the focus from a button to the next button of its group (and select an automatic
// radio button they come to), Enter sends the command of the focused push button or else of the
// default push button (IDOK when there is none), and Escape sends IDCANCEL. True when the
// message was such a key and has been handled. Every other key goes on to the focused control,
// which answers it as its kind does (Space clicks a button, the arrows move a trackbar or a
// list's selection).
bool HandleDialogKey(Window& root, const MSG& msg);

}  // namespace ce::user
