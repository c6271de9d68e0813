// The message box: a modal window over its owner with a caption, an icon, the text wrapped, and
// OK or OK and Cancel. While it is open its owner is disabled and inactive, and timers go on.
#include <windows.h>

#include <algorithm>
#include <string>

#include "device/device.h"
#include "shell/chrome.h"
#include "shell/nav_bar.h"
#include "user/dialogs/modal_loop.h"
#include "user/message_box.h"
#include "user/messaging.h"

namespace ce::user {

namespace {

constexpr wchar_t kClassName[] = L"ce.MessageBox";
constexpr int kWidth = 224;
constexpr int kCaptionHeight = 20;
constexpr int kMargin = 8;
constexpr int kIcon = 32;
constexpr int kButtonWidth = 60;
constexpr int kButtonHeight = 20;

struct BoxState final : ControlState {
  std::wstring caption;
  std::wstring text;
  UINT icon = 0;
  bool hasCancel = false;
  int result = 0;
  bool done = false;
};

BoxState* StateOf(HWND hwnd) {
  Window* w = User().windows.Find(hwnd);
  return w != nullptr ? static_cast<BoxState*>(w->control.get()) : nullptr;
}

int TextLeft(UINT icon) { return icon != 0 ? kMargin + kIcon + kMargin : kMargin; }

LRESULT BoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  BoxState* box = StateOf(hwnd);
  if (box == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT client;
      GetClientRect(hwnd, &client);
      shell::FillColor(dc, client, RGB(255, 255, 255));
      shell::FillColor(dc, RECT{0, 0, client.right, kCaptionHeight}, RGB(0, 40, 140));
      shell::DrawTextIn(dc, shell::CaptionFont(), box->caption,
                        RECT{kMargin, 0, client.right - kMargin, kCaptionHeight},
                        DT_LEFT | DT_VCENTER | DT_SINGLELINE, RGB(255, 255, 255));
      shell::FrameColor(dc, client, RGB(0, 0, 0));
      int top = kCaptionHeight + kMargin;
      if (box->icon != 0) shell::DrawMessageIcon(dc, kMargin, top, box->icon);
      shell::DrawTextIn(dc, shell::BodyFont(), box->text,
                        RECT{TextLeft(box->icon), top, client.right - kMargin,
                             client.bottom - kButtonHeight - kMargin},
                        DT_LEFT | DT_WORDBREAK, RGB(0, 0, 0));
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_COMMAND:
      // Cancel (Escape) on a box without a Cancel button is its OK, as closing it is.
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        box->result = LOWORD(wParam) == IDCANCEL && box->hasCancel ? IDCANCEL : IDOK;
        box->done = true;
      }
      return 0;
    case WM_CLOSE:
      // Closing the box is its Cancel when it has one, else its OK.
      box->result = box->hasCancel ? IDCANCEL : IDOK;
      box->done = true;
      return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

void RegisterBoxClass() {
  if (User().windows.FindClass(kClassName) != nullptr) return;
  WNDCLASSW wc{};
  wc.lpfnWndProc = BoxProc;
  wc.lpszClassName = kClassName;
  RegisterClassW(&wc);
}

HWND MakeButton(HWND box, int id, const wchar_t* label, int x, int y, bool isDefault) {
  return CreateWindowExW(0, L"button", label,
                         WS_CHILD | WS_VISIBLE | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), x,
                         y, kButtonWidth, kButtonHeight, box,
                         reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
}

}  // namespace

std::vector<OpenMessageBox> OpenMessageBoxes() {
  std::vector<OpenMessageBox> open;
  for (Window* w : User().windows.TopLevel()) {
    if (w->cls == nullptr || w->cls->name != kClassName) continue;
    if (auto* box = dynamic_cast<BoxState*>(w->control.get()))
      open.push_back({w->handle, w->owner, box->caption, box->text, box->icon, box->hasCancel});
  }
  return open;
}

std::optional<RECT> MessageBoxButton(HWND box, int id) {
  Window* w = User().windows.Find(box);
  if (w == nullptr) return std::nullopt;
  for (Window* child : w->children) {
    if (child->id != id) continue;
    POINT o = child->ScreenOrigin();
    return RECT{o.x, o.y, o.x + child->Width(), o.y + child->Height()};
  }
  return std::nullopt;
}

void WatchMessageBoxes(std::function<void(const std::wstring& text)> watcher) {
  User().messageBoxWatcher = std::move(watcher);
}

int RunMessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  RegisterBoxClass();
  UINT buttons = type & 0x0F;
  if (buttons != MB_OK && buttons != MB_OKCANCEL) return 0;
  if (owner != nullptr && User().windows.Find(owner) == nullptr) return 0;

  auto state = std::make_unique<BoxState>();
  state->caption = caption != nullptr ? caption : L"Error";
  state->text = text != nullptr ? text : L"";
  state->icon = type & 0xF0;
  if (state->icon != MB_ICONHAND && state->icon != MB_ICONQUESTION &&
      state->icon != MB_ICONEXCLAMATION && state->icon != MB_ICONINFORMATION)
    state->icon = 0;
  state->hasCancel = buttons == MB_OKCANCEL;

  // The box is as tall as its text needs, centred on the screen below the navigation bar.
  int textWidth = kWidth - TextLeft(state->icon) - kMargin;
  int body = std::max(shell::WrappedHeight(shell::BodyFont(), state->text, textWidth),
                      state->icon != 0 ? kIcon : 0);
  int height = kCaptionHeight + kMargin + body + kMargin + kButtonHeight + kMargin;
  height = std::min(height, kScreenHeight - shell::kNavBarHeight);
  int x = (kScreenWidth - kWidth) / 2;
  int y = shell::kNavBarHeight + (kScreenHeight - shell::kNavBarHeight - height) / 2;

  HWND ownerTop = owner != nullptr ? User().windows.Find(owner)->TopLevel()->handle : nullptr;
  HWND box = CreateWindowExW(0, kClassName, state->caption.c_str(), WS_POPUP, x, y, kWidth,
                             height, ownerTop, nullptr, nullptr, nullptr);
  if (box == nullptr) return 0;
  // Held for the whole call: the box may be destroyed from outside (with its owner) meanwhile.
  std::shared_ptr<Window> hold = User().windows.Hold(box);
  BoxState* live = state.get();
  hold->control = std::move(state);

  int buttonY = height - kMargin - kButtonHeight;
  if (live->hasCancel) {
    MakeButton(box, IDOK, L"OK", kWidth - 2 * (kButtonWidth + kMargin), buttonY, true);
    MakeButton(box, IDCANCEL, L"Cancel", kWidth - kButtonWidth - kMargin, buttonY, false);
  } else {
    MakeButton(box, IDOK, L"OK", (kWidth - kButtonWidth) / 2, buttonY, true);
  }

  if (User().messageBoxWatcher) User().messageBoxWatcher(live->text);
  HeldQuit heldQuit(User().queue);
  // Modal: the owner takes no input while the box is open; Enter is OK, Escape its Cancel.
  bool ended = RunModal(box, ownerTop, [live] { return live->done; });
  int result = ended ? live->result : 0;
  DestroyWindow(box);
  return result;
}

}  // namespace ce::user

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  return ce::user::RunMessageBox(owner, text, caption, type);
}
