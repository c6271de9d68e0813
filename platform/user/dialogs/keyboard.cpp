#include "user/dialogs/keyboard.h"

#include <algorithm>

#include "user/dialogs/dialog_order.h"
#include "user/dialogs/property_sheet.h"
#include "user/messaging.h"

namespace ce::user {

namespace {

bool IsButton(const Window& w) { return FoldCase(w.className) == L"button"; }

bool IsPushButton(const Window& w) {
  DWORD kind = w.style & 0x0F;
  return IsButton(w) && (kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON);
}

// The buttons that take the focus: push buttons, check boxes and radio buttons.
bool IsFocusableButton(const Window& w) {
  DWORD kind = w.style & 0x0F;
  return IsButton(w) && kind != BS_GROUPBOX && kind != BS_OWNERDRAW;
}

Window* DefaultButton(const Window& root) {
  std::vector<const Window*> pending{&root};
  while (!pending.empty()) {
    const Window* w = pending.back();
    pending.pop_back();
    for (Window* c : w->children) {
      if (c->destroying || !c->Shown()) continue;
      if (IsPushButton(*c) && (c->style & 0x0F) == BS_DEFPUSHBUTTON) return c;
      pending.push_back(c);
    }
  }
  return nullptr;
}

// The next tab stop after the focus, or the one before it, round the end.
void NextTabStop(Window& root, bool backwards) {
  std::vector<Window*> stops = TabStops(root);
  if (stops.empty()) return;
  if (backwards) std::reverse(stops.begin(), stops.end());
  Window* focus = User().windows.Find(User().focus);
  auto at = std::find(stops.begin(), stops.end(), focus);
  Window* next = at == stops.end() || at + 1 == stops.end() ? stops.front() : *(at + 1);
  SetFocus(next->handle);
}

// An arrow on a focused button moves the focus to the next button of its group that takes
// input (Left and Up to the one before), round the group's ends; an automatic radio button that
// the focus comes to is selected, as Space selects it.
void MoveInGroup(Window& focus, bool backwards) {
  std::vector<Window*> buttons;
  for (Window* w : GroupOf(focus))
    if (w == &focus || (IsFocusableButton(*w) && w->Shown() && w->Usable())) buttons.push_back(w);
  if (backwards) std::reverse(buttons.begin(), buttons.end());
  auto at = std::find(buttons.begin(), buttons.end(), &focus);
  Window* next = at + 1 == buttons.end() ? buttons.front() : *(at + 1);
  if (next == &focus) return;
  HWND hwnd = next->handle;
  SetFocus(hwnd);
  Window* now = User().windows.Find(hwnd);
  if (now != nullptr && (now->style & 0x0F) == BS_AUTORADIOBUTTON && User().focus == hwnd)
    Send(*now, WM_KEYDOWN, VK_SPACE, 1);
}

void Command(Window& to, int id, HWND from) {
  Send(to, WM_COMMAND, MAKELONG(id, BN_CLICKED), reinterpret_cast<LPARAM>(from));
}

}  // namespace

HWND FocusWithin(const Window& root) {
  Window* focus = User().windows.Find(User().focus);
  return focus != nullptr && Within(focus, root) ? focus->handle : nullptr;
}

void RestoreFocus(const Window& root, HWND saved) {
  if (FocusWithin(root) != nullptr) return;
  Window* w = User().windows.Find(saved);
  if (w != nullptr && w != &root && Within(w, root) && w->Shown()) SetFocus(saved);
}

bool HandleDialogKey(Window& root, const MSG& msg) {
  if (msg.message != WM_KEYDOWN) return false;
  Window* target = User().windows.Find(msg.hwnd);
  if (target == nullptr || !Within(target, root)) return false;
  const bool shift = (User().keyModifiers & InputEvent::kShift) != 0;
  const bool control = (User().keyModifiers & InputEvent::kControl) != 0;
  switch (msg.wParam) {
    case VK_TAB:
      // Ctrl+Tab turns a property sheet's page; elsewhere it is Tab.
      if (control && TurnSheetPage(root.handle, shift ? -1 : 1)) return true;
      NextTabStop(root, shift);
      return true;
    case VK_RETURN: {
      Window* focus = User().windows.Find(FocusWithin(root));
      Window* button = focus != nullptr && IsPushButton(*focus) ? focus : DefaultButton(root);
      if (button == nullptr) {
        Command(root, IDOK, nullptr);
      } else if (button->Usable() && button->parent != nullptr) {
        Command(*button->parent, button->id, button->handle);
      }
      return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
      // Other controls take the arrows themselves.
      Window* focus = User().windows.Find(FocusWithin(root));
      if (focus == nullptr || !IsFocusableButton(*focus)) return false;
      MoveInGroup(*focus, msg.wParam == VK_LEFT || msg.wParam == VK_UP);
      return true;
    }
    case VK_ESCAPE:
      for (Window* c : root.children)
        if (c->id == IDCANCEL && !c->destroying) {
          Command(root, IDCANCEL, c->handle);
          return true;
        }
      Command(root, IDCANCEL, nullptr);
      return true;
  }
  return false;
}

}  // namespace ce::user
