// Drawing the device's own window furniture (navigation bar, message boxes, buttons) through a
// device context.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string_view>

#include "text/font.h"

namespace ce::shell {

// The fonts of the furniture.
text::Font CaptionFont();  // bold, for captions
text::Font BodyFont();     // the system font, for texts and buttons

void FillColor(HDC dc, const RECT& rect, COLORREF color);
// A one-pixel frame just inside the rectangle.
void FrameColor(HDC dc, const RECT& rect, COLORREF color);
// Text in a rectangle by the DrawTextW formats, in a colour, over what is there.
int DrawTextIn(HDC dc, const text::Font& font, std::wstring_view text, RECT rect, UINT format,
               COLORREF color);
// The height that `text` takes when wrapped to `width`.
int WrappedHeight(const text::Font& font, std::wstring_view text, int width);

// The icons of message boxes, 32 x 32 with their top-left corner at (x, y): MB_ICONHAND,
// MB_ICONQUESTION, MB_ICONEXCLAMATION, MB_ICONINFORMATION. Nothing for any other value.
void DrawMessageIcon(HDC dc, int x, int y, UINT icon);

}  // namespace ce::shell
