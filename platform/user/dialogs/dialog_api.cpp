// The platform's dialog functions, window text and the keyboard focus.
#include <windows.h>

#include "user/dialogs/dialog.h"
#include "user/dialogs/modal_loop.h"
#include "user/messaging.h"

using ce::user::DialogOf;
using ce::user::DialogState;
using ce::user::User;
using ce::user::Window;

INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND owner,
                                DLGPROC dialogProc, LPARAM initParam) {
  Window* ownerWindow = owner != nullptr ? User().windows.Find(owner) : nullptr;
  if (owner != nullptr && ownerWindow == nullptr) return 0;
  auto parsed = ce::user::ReadTemplate(dialogTemplate);
  if (!parsed) return -1;
  // A dialog belongs to its owner's top-level window, which it disables while it runs.
  HWND ownerTop = ownerWindow != nullptr ? ownerWindow->TopLevel()->handle : nullptr;
  ce::user::DialogSpec request;
  request.instance = instance;
  request.dialogTemplate = &*parsed;
  request.parent = ownerTop;
  request.proc = dialogProc;
  request.param = initParam;
  request.style = parsed->style & ~WS_CHILD;
  request.modal = true;
  HWND dialog = ce::user::CreateDialogWindow(request);
  if (dialog == nullptr) return -1;
  // Held for the whole call: the dialog may be destroyed from outside (with its owner).
  std::shared_ptr<Window> hold = User().windows.Hold(dialog);
  DialogState* state = DialogOf(dialog);
  // A dialog ended by its WM_INITDIALOG is never shown.
  if (!state->ended) ce::user::RunModal(dialog, ownerTop, [state] { return state->ended; });
  INT_PTR result = state->ended ? state->result : 0;
  DestroyWindow(dialog);
  return result;
}

HWND CreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND parent,
                                DLGPROC dialogProc, LPARAM initParam) {
  if (parent != nullptr && User().windows.Find(parent) == nullptr) return nullptr;
  auto parsed = ce::user::ReadTemplate(dialogTemplate);
  if (!parsed) return nullptr;
  ce::user::DialogSpec request;
  request.instance = instance;
  request.dialogTemplate = &*parsed;
  request.parent = parent;
  request.proc = dialogProc;
  request.param = initParam;
  request.style = parsed->style;
  return ce::user::CreateDialogWindow(request);
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
  DialogState* state = DialogOf(dialog);
  if (state == nullptr) return FALSE;
  state->ended = true;
  state->result = result;
  return TRUE;
}

HWND GetDlgItem(HWND dialog, int id) {
  Window* w = User().windows.Find(dialog);
  if (w == nullptr) return nullptr;
  for (Window* c : w->children)
    if (!c->destroying && static_cast<WORD>(c->id) == static_cast<WORD>(id)) return c->handle;
  return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
  Window* w = User().windows.Find(hwnd);
  return w != nullptr && w->IsChild() ? w->id : 0;
}

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
  if (User().windows.Find(hwnd) == nullptr) return FALSE;
  return SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0 ? TRUE : FALSE;
}

int GetWindowTextW(HWND hwnd, LPWSTR buffer, int max) {
  if (buffer == nullptr || max <= 0) return 0;
  buffer[0] = L'\0';
  if (User().windows.Find(hwnd) == nullptr) return 0;
  return static_cast<int>(
      SendMessageW(hwnd, WM_GETTEXT, static_cast<WPARAM>(max), reinterpret_cast<LPARAM>(buffer)));
}

HWND SetFocus(HWND hwnd) {
  auto& windows = User().windows;
  Window* target = hwnd != nullptr ? windows.Find(hwnd) : nullptr;
  if (hwnd != nullptr && target == nullptr) return nullptr;
  // A disabled window, or one inside a disabled window, takes no focus.
  if (target != nullptr && !target->Usable()) return nullptr;
  // The focus goes into the active window: a window of another top-level one activates that,
  // shown or not.
  if (target != nullptr) {
    Window* top = target->TopLevel();
    if (top != windows.Active()) {
      ce::user::Activate(top, WA_ACTIVE);
      target = windows.Find(hwnd);
      if (target == nullptr) return nullptr;
    }
  }
  Window* old = windows.Find(User().focus);
  HWND previous = old != nullptr ? old->handle : nullptr;
  if (old == target) return previous;
  User().focus = hwnd;
  if (old != nullptr) ce::user::Send(*old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  // The window losing the focus may have moved it on, or destroyed the new one.
  if (User().focus == hwnd)
    if (Window* now = windows.Find(hwnd)) ce::user::Send(*now, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
  return previous;
}

HWND GetFocus(void) {
  Window* w = User().windows.Find(User().focus);
  return w != nullptr ? w->handle : nullptr;
}
