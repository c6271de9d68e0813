// Drawing a line of text onto a canvas.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "gdi/canvas.h"
#include "text/font.h"

namespace ce::text {

struct LinePaint {
  uint32_t pixel = 0;                  // the glyphs' colour
  std::optional<uint32_t> background;  // when set, the line's cell is filled with it first
  bool underline = false;
  bool strikeOut = false;
};

// Draws `text` as one line whose character cell has its top-left corner at `at` (in the canvas's
// coordinates): the cell is the line's width (the sum of its advances) by the font's height.
// Glyphs whose images reach out of the cell are drawn whole; the canvas clips. The underline and
// strike-out lines go onto `marks`, a canvas of the same coordinates that may clip otherwise (the
// platform draws them past a text rectangle that clips the glyphs). Returns the width.
int DrawLine(const gdi::Canvas& canvas, const gdi::Canvas& marks, const Font& font,
             std::wstring_view text, POINT at, const LinePaint& paint);

// Underlines the columns from..to-1 of a line whose cell has its top-left corner at `at`.
void DrawUnderline(const gdi::Canvas& canvas, const Font& font, POINT at, int from, int to,
                   uint32_t pixel);
// Underlines the columns from..to-1 as a prefix ("&") marks the character after it.
void DrawPrefixUnderline(const gdi::Canvas& canvas, const Font& font, POINT at, int from, int to,
                         uint32_t pixel);

}  // namespace ce::text
