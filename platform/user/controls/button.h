// The "button" class.
#pragma once

#include <windows.h>

namespace ce::user {

LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace ce::user
