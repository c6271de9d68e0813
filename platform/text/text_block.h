// Text laid out and drawn in a rectangle by the DrawTextW formats (DT_...): the engine behind
// DrawTextW, and what the device's own controls draw their texts with.
#pragma once

#include <windows.h>

#include <string_view>

#include "gdi/canvas.h"
#include "text/font.h"
#include "text/render.h"

namespace ce::text {

// Lays `text` out in `rect` (canvas coordinates) and draws it, each line's cell filled with the
// paint's background when it has one.
// - DT_SINGLELINE: one line, line feeds included; DT_VCENTER or DT_BOTTOM place it vertically.
//   Otherwise lines end at line feeds and, with DT_WORDBREAK, before a word that would pass the
//   rectangle's right edge; they stack from the top.
// - DT_LEFT, DT_CENTER, DT_RIGHT place each line across.
// - Nothing is drawn outside the rectangle, unless DT_NOCLIP, but the font's underline and
//   strike-out lines, which run the line's whole width.
// - Unless DT_NOPREFIX, "&" underlines the character after it and "&&" stands for "&"; a final
//   "&" shows as itself.
// - DT_CALCRECT draws nothing: it sets the rectangle's right edge to its left plus the widest
//   line and its bottom to its top plus the lines' height.
// Returns the height of the text; when drawing with DT_VCENTER or DT_BOTTOM, the distance from
// the rectangle's top to the bottom of the text.
int DrawTextBlock(const gdi::Canvas& canvas, const Font& font, std::wstring_view text, RECT& rect,
                  UINT format, const LinePaint& paint);

}  // namespace ce::text
