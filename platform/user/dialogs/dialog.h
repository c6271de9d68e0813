// The dialog manager: dialogs made from templates, their window class "#32770" with the
// platform's default dialog behaviour, and dialog units.
#pragma once

#include <windows.h>

#include <optional>

#include "resource/dialog_template.h"
#include "text/font.h"
#include "user/window.h"

namespace ce::user {

inline constexpr wchar_t kDialogClass[] = L"#32770";

// The conversion of dialog units to pixels by a dialog font's base units: the average width
// of its letters and its height.
class DialogUnits {
 public:
  explicit DialogUnits(const text::Font& font);
  int BaseX() const { return baseX_; }
  int BaseY() const { return baseY_; }
  int X(int units) const;
  int Y(int units) const;

 private:
  int baseX_;
  int baseY_;
};

class DialogState final : public ControlState {
 public:
  ~DialogState() override;

  DLGPROC proc = nullptr;
  HFONT font = nullptr;  // the template's font, made for the dialog and deleted with it
  text::Font face = text::Font::System();
  bool ended = false;  // EndDialog was called
  INT_PTR result = 0;
  HWND savedFocus = nullptr;  // the control that had the focus when the dialog went inactive
};

// The dialog state of a dialog window; null for any other window.
DialogState* DialogOf(HWND hwnd);

// The template at `data`: its size is known when it is a resource of a module; a template
// elsewhere in memory is read as far as it goes.
std::optional<resource::DialogTemplate> ReadTemplate(const void* data);

struct DialogSpec {
  HINSTANCE instance = nullptr;
  const resource::DialogTemplate* dialogTemplate = nullptr;
  HWND parent = nullptr;  // a child dialog's parent, a popup's owner (null for none)
  DLGPROC proc = nullptr;
  LPARAM param = 0;       // WM_INITDIALOG's lParam
  DWORD style = 0;        // the template's, or what the caller makes of it
  std::optional<RECT> place;  // in pixels, instead of the template's position and size
  bool modal = false;         // shown by the modal loop, not by WS_VISIBLE
};

// Makes a dialog, hidden, with its font and its controls, and runs its WM_INITDIALOG; shows it
// when its style has WS_VISIBLE. Null when a control cannot be made or the dialog went away.
HWND CreateDialogWindow(const DialogSpec& request);

LRESULT DialogWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace ce::user
