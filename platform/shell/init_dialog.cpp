// SHInitDialog: a dialog made at home on the handheld's screen.
#include <aygshell.h>

#include "device/device.h"
#include "shell/nav_bar.h"
#include "shell/shell.h"
#include "user/messaging.h"

BOOL SHInitDialog(PSHINITDLGINFO info) {
  if (info == nullptr) return FALSE;
  ce::user::Window* dialog = ce::user::User().windows.Find(info->hDlg);
  if (dialog == nullptr || dialog->IsChild()) return FALSE;
  if ((info->dwMask & SHIDIM_FLAGS) == 0) return TRUE;
  DWORD flags = info->dwFlags;
  if ((flags & SHIDIF_DONEBUTTON) != 0) {
    // The navigation bar shows "ok" while the dialog is active; it sends the dialog IDOK.
    dialog->doneButton = true;
    if (ce::shell::Shell* shell = ce::Device::Current().GetShell()) shell->ActiveChanged();
  }
  if ((flags & SHIDIF_SIZEDLGFULLSCREEN) != 0) {
    constexpr int kTop = ce::shell::kNavBarHeight;
    MoveWindow(info->hDlg, 0, kTop, ce::kScreenWidth, ce::kScreenHeight - kTop, TRUE);
  }
  // SHIDIF_SIPDOWN: the device has no input panel, so it is always down.
  return TRUE;
}
