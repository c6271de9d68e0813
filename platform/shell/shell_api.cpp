// The shell library's functions.
#include <aygshell.h>

#include "device/device.h"
#include "shell/shell.h"
#include "user/messaging.h"

namespace ce::shell {

bool Shell::FullScreen(HWND hwnd, DWORD state) {
  if (user::User().windows.Find(hwnd) == nullptr) return false;
  if (state & SHFS_HIDETASKBAR) taskBar_ = false;
  if (state & SHFS_SHOWTASKBAR) taskBar_ = true;
  // The device has no input panel: its button is a state with nothing to draw.
  if (state & SHFS_HIDESIPBUTTON) sipButton_ = false;
  if (state & SHFS_SHOWSIPBUTTON) sipButton_ = true;
  bar_.SetShown(taskBar_);
  return true;
}

}  // namespace ce::shell

BOOL SHFullScreen(HWND hwnd, DWORD state) {
  ce::shell::Shell* shell = ce::Device::Current().GetShell();
  return shell != nullptr && shell->FullScreen(hwnd, state) ? TRUE : FALSE;
}
