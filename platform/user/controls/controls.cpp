#include "user/controls/controls.h"

#include "device/device.h"
#include "user/controls/button.h"
#include "user/controls/combobox.h"
#include "user/controls/static.h"
#include "user/controls/trackbar.h"
#include "user/dialogs/dialog.h"
#include "user/dialogs/property_sheet.h"
#include "user/window_manager.h"

namespace ce::user {

void RegisterControlClasses(WindowManager& windows) {
  struct Entry {
    const wchar_t* name;
    WNDPROC proc;
    bool white;  // erased with the white brush
  };
  const Entry entries[] = {
      {L"button", ButtonProc, false},
      {L"static", StaticProc, false},
      {L"combobox", ComboBoxProc, false},
      {L"msctls_trackbar32", TrackbarProc, false},
      {kComboListClass, ComboListProc, false},
      {kDialogClass, DialogWindowProc, true},
      {kPropertySheetClass, PropertySheetProc, true},
      {kSheetTabsClass, SheetTabsProc, false},
  };
  for (const Entry& e : entries) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = e.proc;
    wc.lpszClassName = e.name;
    if (e.white) wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windows.RegisterClass(wc);
  }
}

}  // namespace ce::user
