// The handheld shell: the navigation bar and the full-screen state of program windows.
#pragma once

#include <windows.h>

#include "shell/nav_bar.h"

namespace ce::shell {

class Shell {
 public:
  NavBar& Bar() { return bar_; }

  // The active window, or a top-level window's caption, changed.
  void ActiveChanged() { bar_.Refresh(); }

  // SHFullScreen: shows or hides the navigation bar and the input panel button.
  bool FullScreen(HWND hwnd, DWORD state);
  bool SipButtonShown() const { return sipButton_; }
  bool TaskBarShown() const { return taskBar_; }

 private:
  NavBar bar_;
  bool sipButton_ = true;
  bool taskBar_ = true;
};

}  // namespace ce::shell
