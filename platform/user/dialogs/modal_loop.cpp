#include "user/dialogs/modal_loop.h"

#include "user/dialogs/keyboard.h"
#include "user/messaging.h"

namespace ce::user {

bool RunModal(HWND window, HWND owner, const std::function<bool()>& done) {
  WindowManager& windows = User().windows;
  // EnableWindow answers whether the owner was disabled already; only this loop's disabling
  // is undone.
  bool ownerDisabledHere = owner != nullptr && !EnableWindow(owner, FALSE);
  ShowWindow(window, SW_SHOW);
  MSG msg;
  bool quit = false;
  while (!done() && windows.Find(window) != nullptr) {
    if (!GetMessageW(&msg, nullptr, 0, 0)) {
      quit = true;
      break;
    }
    Window* w = windows.Find(window);
    if (w != nullptr && HandleDialogKey(*w, msg)) continue;
    DispatchMessageW(&msg);
  }
  if (ownerDisabledHere) EnableWindow(owner, TRUE);
  if (quit) PostQuitMessage(static_cast<int>(msg.wParam));
  return !quit;
}

}  // namespace ce::user
