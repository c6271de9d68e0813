#include "text/render.h"

namespace ce::text {

namespace {

// Sets the glyph's pixels, a run of set pixels at a time, with the pen on the baseline at
// (x, baseline).
void DrawGlyph(const gdi::Canvas& canvas, const Font& font, const BakedGlyph& glyph, int x,
               int baseline, uint32_t pixel) {
  const int left = x + glyph.left, top = baseline - glyph.top;
  for (int row = 0; row < glyph.height; ++row) {
    for (int col = 0; col < glyph.width;) {
      if (!font.Ink(glyph, col, row)) {
        ++col;
        continue;
      }
      int end = col + 1;
      while (end < glyph.width && font.Ink(glyph, end, row)) ++end;
      canvas.Fill(RECT{left + col, top + row, left + end, top + row + 1}, pixel);
      col = end;
    }
  }
}

}  // namespace

int DrawLine(const gdi::Canvas& canvas, const gdi::Canvas& marks, const Font& font,
             std::wstring_view text, POINT at, const LinePaint& paint) {
  const int width = font.Measure(text);
  const int baseline = at.y + font.Ascent();
  if (paint.background)
    canvas.Fill(RECT{at.x, at.y, at.x + width, at.y + font.Height()}, *paint.background);
  int x = at.x;
  for (wchar_t c : text) {
    const BakedGlyph& glyph = font.Glyph(static_cast<char32_t>(c));
    DrawGlyph(canvas, font, glyph, x, baseline, paint.pixel);
    x += glyph.penAdvance;
  }
  const int thickness = font.UnderlineThickness();
  if (paint.underline) DrawUnderline(marks, font, at, 0, width, paint.pixel);
  if (paint.strikeOut) {
    const int top = baseline - font.StrikeOutPosition();
    marks.Fill(RECT{at.x, top, at.x + width, top + thickness}, paint.pixel);
  }
  return width;
}

void DrawUnderline(const gdi::Canvas& canvas, const Font& font, POINT at, int from, int to,
                   uint32_t pixel) {
  // The underline stays within the cell even in faces whose descent is shallow.
  const int bottom = at.y + font.Height();
  int top = at.y + font.Ascent() + font.UnderlinePosition();
  if (top + font.UnderlineThickness() > bottom) top = bottom - font.UnderlineThickness();
  canvas.Fill(RECT{at.x + from, top, at.x + to, top + font.UnderlineThickness()}, pixel);
}

}  // namespace ce::text
