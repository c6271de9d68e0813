// The window classes the device itself implements: the standard controls and the dialog
// manager's own classes.
#pragma once

namespace ce::user {

class WindowManager;

// Registers "button", "static", "combobox", "msctls_trackbar32", the dialog class "#32770"
// and the device's internal classes behind them.
void RegisterControlClasses(WindowManager& windows);

}  // namespace ce::user
