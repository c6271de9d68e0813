// Dialogs from templates: dialog units, the modal loop, WM_INITDIALOG, painting, the shell's
// full-screen dialogs and the keys.
#include "dialog_fixture.h"

namespace dialog_test {
namespace {

// A procedure like the game's About dialog: full screen with "ok", the header strip moved to
// the top and painted by the dialog, OK ending it.
HWND aboutHeader = nullptr;
INT_PTR CALLBACK AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      SHINITDLGINFO info{SHIDIM_FLAGS, dialog,
                         SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN};
      SHInitDialog(&info);
      SetWindowTextW(dialog, L"Zorvat");
      aboutHeader = GetDlgItem(dialog, 1000);
      MoveWindow(aboutHeader, 0, 0, 240, 24, FALSE);
      return TRUE;
    }
    case WM_PAINT:
      PaintHeader(aboutHeader, L"About");
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      return 0;
  }
  return 0;
}

using AboutDialog = DialogTest;

TEST_F(AboutDialog, OpensFullScreenAndClosesWithOk) {
  Run([this](HWND main) {
    return static_cast<int>(
        DialogBoxIndirectParamW(Instance(), GameTemplate(Instance(), 112), main, AboutProc, 0));
  });
  Shot("about");
  TapOk();
  ASSERT_TRUE(Program().Finished());
  EXPECT_EQ(Program().ExitCode(), IDOK);
}

}  // namespace
}  // namespace dialog_test
