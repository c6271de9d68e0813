#include "user/controls/controls.h"

#include "user/controls/button.h"
#include "user/window_manager.h"

namespace ce::user {

void RegisterControlClasses(WindowManager& windows) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = ButtonProc;
  wc.lpszClassName = L"button";
  windows.RegisterClass(wc);
}

}  // namespace ce::user
