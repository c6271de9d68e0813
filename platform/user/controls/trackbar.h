// The trackbar class "msctls_trackbar32".
#pragma once

#include <windows.h>

namespace ce::user {

LRESULT TrackbarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace ce::user
