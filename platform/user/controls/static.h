// The "static" class.
#pragma once

#include <windows.h>

namespace ce::user {

LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace ce::user
