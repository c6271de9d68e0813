#include "text/render.h"

#include <algorithm>

namespace ce::text {

namespace {

// How far a partly covered pixel moves from what is below towards the text's colour, in 255ths,
// by its coverage in sixteenths: towards a lighter channel and towards a darker one, as the
// platform's pixels show them (its smoothing lightens faster than it darkens).
constexpr int kTowardsLighter[17] = {0,   0,   104, 124, 140, 154, 167, 178, 189,
                                     199, 208, 217, 225, 233, 240, 248, 255};
constexpr int kTowardsDarker[17] = {0,  0,  15,  22,  30,  38,  47,  56, 66,
                                    77, 88, 101, 115, 131, 151, 178, 255};

// One channel of a partly covered pixel, rounded down.
int BlendChannel(int below, int text, int coverage) {
  const int difference = text - below;
  if (difference >= 0) return below + difference * kTowardsLighter[coverage] / 255;
  return below - (-difference * kTowardsDarker[coverage] + 254) / 255;
}

uint32_t Blend(uint32_t below, uint32_t text, int coverage) {
  uint32_t out = 0;
  for (int shift : {0, 8, 16}) {
    const int b = static_cast<int>((below >> shift) & 0xFF), t = static_cast<int>((text >> shift) & 0xFF);
    out |= static_cast<uint32_t>(BlendChannel(b, t, coverage)) << shift;
  }
  return out;
}

// Sets the glyph's pixels with the pen on the baseline at (x, baseline): runs of fully covered
// pixels filled, partly covered ones blended into what is below.
void DrawGlyph(const gdi::Canvas& canvas, const Font& font, const BakedGlyph& glyph, int x,
               int baseline, uint32_t pixel) {
  const int left = x + glyph.left, top = baseline - glyph.top;
  const POINT origin = canvas.Origin();
  const RECT clip = canvas.Clip();
  gdi::Surface& surface = canvas.Target();
  for (int row = 0; row < glyph.height; ++row) {
    for (int col = 0; col < glyph.width;) {
      const int coverage = font.Coverage(glyph, col, row);
      if (coverage == 0) {
        ++col;
        continue;
      }
      if (coverage < 16) {
        const int sx = left + col + origin.x, sy = top + row + origin.y;
        if (sx >= clip.left && sx < clip.right && sy >= clip.top && sy < clip.bottom) {
          uint32_t& at = surface.Row(sy)[sx];
          at = Blend(at, pixel, coverage);
        }
        ++col;
        continue;
      }
      int end = col + 1;
      while (end < glyph.width && font.Coverage(glyph, end, row) == 16) ++end;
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

namespace {

// An underline of the columns from..to-1 whose first row lies `below` rows under the baseline,
// kept within the cell even in faces whose descent is shallow.
void Underline(const gdi::Canvas& canvas, const Font& font, POINT at, int from, int to,
               int below, uint32_t pixel) {
  const int bottom = at.y + font.Height();
  int top = at.y + font.Ascent() + below;
  if (top + font.UnderlineThickness() > bottom) top = bottom - font.UnderlineThickness();
  canvas.Fill(RECT{at.x + from, top, at.x + to, top + font.UnderlineThickness()}, pixel);
}

}  // namespace

void DrawUnderline(const gdi::Canvas& canvas, const Font& font, POINT at, int from, int to,
                   uint32_t pixel) {
  Underline(canvas, font, at, from, to, font.UnderlinePosition(), pixel);
}

void DrawPrefixUnderline(const gdi::Canvas& canvas, const Font& font, POINT at, int from, int to,
                         uint32_t pixel) {
  // Never on the baseline's row, unlike the font's own underline.
  Underline(canvas, font, at, from, to, std::max(1, font.UnderlinePosition()), pixel);
}

}  // namespace ce::text
