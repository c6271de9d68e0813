// What the device's standard controls share: the font a dialog gives them (WM_SETFONT), their
// notifications to the parent, and the pieces of the handheld look: black ink on white, grey
// when disabled, one-pixel frames, the dotted focus frame and small pixel marks.
#pragma once

#include <windows.h>

#include <memory>
#include <span>
#include <string_view>

#include "text/font.h"
#include "user/window.h"

namespace ce::user {

inline constexpr COLORREF kInk = RGB(0, 0, 0);
inline constexpr COLORREF kGreyInk = RGB(128, 128, 128);
inline constexpr COLORREF kPaper = RGB(255, 255, 255);
inline constexpr COLORREF kPressed = RGB(192, 192, 192);
// The selection colour of lists and focused fields.
inline constexpr COLORREF kSelection = RGB(0, 0, 128);

// The state every control keeps, whatever its class.
class ControlBase : public ControlState {
 public:
  HFONT fontHandle = nullptr;  // the font given by WM_SETFONT; null for the system font
  text::Font font = text::Font::System();
};

// The control's state of its class, made on first use.
template <class T>
T& StateOf(Window& w) {
  if (auto* state = dynamic_cast<T*>(w.control.get())) return *state;
  auto made = std::make_unique<T>();
  T& ref = *made;
  w.control = std::move(made);
  return ref;
}

// Answers WM_SETFONT (wParam the font, lParam whether to redraw) and WM_GETFONT; false for
// any other message.
bool HandleFontMessage(Window& w, ControlBase& base, UINT message, WPARAM wParam, LPARAM lParam,
                       LRESULT& result);

// WM_COMMAND with the control's id and a notification code to its parent. The parent may
// destroy the control meanwhile.
void NotifyParent(Window& w, WORD code);

bool HasFocus(const Window& w);
// Black for a control that takes input, grey for a disabled one.
COLORREF InkOf(const Window& w);

// Text in a rectangle by the DrawTextW formats, in a colour, over what is there.
void DrawControlText(HDC dc, const text::Font& font, std::wstring_view text, RECT rect,
                     UINT format, COLORREF color);
void FillBox(HDC dc, const RECT& rect, COLORREF color);
// A one-pixel frame just inside the rectangle.
void FrameBox(HDC dc, const RECT& rect, COLORREF color);
// The focus frame: every other pixel of a one-pixel frame just inside the rectangle.
void DrawFocusFrame(HDC dc, const RECT& rect);
// A small picture given as rows of characters: every `mark` is a pixel of `color`, with the
// first row's first character at (x, y).
void DrawMark(HDC dc, int x, int y, std::span<const std::string_view> rows, char mark,
              COLORREF color);

// Stylus coordinates of a mouse message.
POINT PointOf(LPARAM lParam);
bool Inside(const RECT& r, POINT p);

}  // namespace ce::user
