// The message loop: retrieving, sending, posting, default handling and timers.
#include <windows.h>

#include <algorithm>

#include "device/device.h"
#include "device/faults.h"
#include "shell/shell.h"
#include "user/messaging.h"

using ce::user::User;
using ce::user::Window;

BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  if (msg == nullptr) return -1;
  if (hwnd != nullptr && User().windows.Find(hwnd) == nullptr) return -1;
  ce::user::Retrieve(*msg, ce::user::MessageFilter{hwnd, filterMin, filterMax}, true);
  return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
  // Only key messages translate, into characters; the device has no keyboard of its own.
  (void)msg;
  return FALSE;
}

LRESULT DispatchMessageW(const MSG* msg) {
  if (msg == nullptr) return 0;
  return ce::user::Dispatch(*msg);
}

LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<Window> window = User().windows.Hold(hwnd);
  if (!window || window->destroying) return 0;
  return ce::user::Send(*window, message, wParam, lParam);
}

BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd != nullptr && User().windows.Find(hwnd) == nullptr) return FALSE;
  MSG msg{};
  msg.hwnd = hwnd;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  msg.time = static_cast<DWORD>(ce::Device::Current().GetBackend().Milliseconds());
  return User().queue.Post(msg) ? TRUE : FALSE;
}

void PostQuitMessage(int exitCode) { User().queue.PostQuit(exitCode); }

LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* window = User().windows.Find(hwnd);
  if (window == nullptr) return 0;
  switch (message) {
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_ACTIVATE:
      // An activated window takes the keyboard focus.
      if (LOWORD(wParam) != WA_INACTIVE) SetFocus(hwnd);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: {
      HBRUSH brush = window->cls != nullptr ? window->cls->background : nullptr;
      if (brush == nullptr) return 0;
      RECT client = window->ClientRect();
      FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
      return 1;
    }
    case WM_SETTEXT:
      window->text = lParam != 0 ? reinterpret_cast<LPCWSTR>(lParam) : L"";
      if (!window->IsChild())
        if (ce::shell::Shell* shell = ce::Device::Current().GetShell()) shell->ActiveChanged();
      return TRUE;
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(window->text.size());
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<LPWSTR>(lParam);
      if (buffer == nullptr || wParam == 0) return 0;
      size_t n = std::min<size_t>(window->text.size(), wParam - 1);
      window->text.copy(buffer, n);
      buffer[n] = L'\0';
      return static_cast<LRESULT>(n);
    }
    default:
      return 0;
  }
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  if (hwnd != nullptr && User().windows.Find(hwnd) == nullptr) return 0;
  if (hwnd != nullptr &&
      ce::InjectedFault(ce::FaultSite::SetTimer, User().windows.Find(hwnd)->className))
    return 0;
  return User().timers.Set(hwnd, id, elapse, proc,
                           ce::Device::Current().GetBackend().Milliseconds());
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) { return User().timers.Kill(hwnd, id) ? TRUE : FALSE; }
