#include "text/text_block.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "text/layout.h"

namespace ce::text {

namespace {

// A text with its prefix marks taken out, and the positions of the characters they underline.
struct Prefixed {
  std::wstring text;
  std::vector<size_t> underlined;
};

Prefixed TakePrefixes(std::wstring_view text) {
  Prefixed out;
  out.text.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != L'&') {
      out.text += text[i];
      continue;
    }
    if (i + 1 == text.size()) {  // a final "&" shows as itself
      out.text += text[i];
      break;
    }
    ++i;
    if (text[i] != L'&') out.underlined.push_back(out.text.size());
    out.text += text[i];
  }
  return out;
}

// The top of a single line, by the vertical format.
// The top of a single line, by the vertical format: centred (half the rectangle's height less
// half the line's, each halved apart, as the platform's pixels place it) before bottom.
int SingleLineTop(const RECT& rect, int height, UINT format) {
  if (format & DT_VCENTER) return rect.top + (rect.bottom - rect.top) / 2 - height / 2;
  if (format & DT_BOTTOM) return rect.bottom - height;
  return rect.top;
}

int LineLeft(const RECT& rect, int width, UINT format) {
  // Centred on the rectangle's sides taken together, rounded toward zero, as the platform's
  // pixels place a line wider than the rectangle or one off the context's left.
  if (format & DT_CENTER) return (rect.left + rect.right - width) / 2;
  if (format & DT_RIGHT) return rect.right - width;
  return rect.left;
}

}  // namespace

int DrawTextBlock(const gdi::Canvas& canvas, const Font& font, std::wstring_view text, RECT& rect,
                  UINT format, const LinePaint& paint) {
  Prefixed prefixed;
  if (!(format & DT_NOPREFIX)) {
    prefixed = TakePrefixes(text);
    text = prefixed.text;
  }
  const bool single = (format & DT_SINGLELINE) != 0;
  std::vector<Line> lines;
  if (single)
    lines.push_back(Line{0, text.size(), font.Measure(text)});
  else
    // An inverted rectangle breaks no words.
    lines = BreakLines(font, text,
                       format & DT_WORDBREAK && rect.right >= rect.left
                           ? std::optional<int>(rect.right - rect.left)
                           : std::nullopt);
  const int lineHeight = font.Height();
  // Drawn lines stop at the rectangle's bottom: the first is always drawn, and no further one
  // starts below the bottom, unless the text is not clipped. Measured lines go on.
  if (!(format & (DT_NOCLIP | DT_CALCRECT))) {
    size_t keep = 1;
    while (keep < lines.size() && lineHeight * static_cast<int>(keep) <= rect.bottom - rect.top)
      ++keep;
    lines.resize(std::min(lines.size(), keep));
  }
  const int height = lineHeight * static_cast<int>(lines.size());
  const int top = single ? SingleLineTop(rect, lineHeight, format) : rect.top;
  // A single line placed lower counts from the rectangle's top, whether drawn or measured.
  // No text is one line's height from the top, wherever a line would have been placed.
  const int reach = text.empty() ? lineHeight
                    : single && (format & (DT_VCENTER | DT_BOTTOM)) ? top - rect.top + lineHeight
                                                                     : height;

  // The platform's result is never 0, which would mean failure: a line placed a whole line
  // above the rectangle's top is 1.
  const int result = reach == 0 ? 1 : reach;
  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const Line& line : lines) widest = std::max(widest, line.width);
    rect.right = rect.left + widest;
    // No text measures no lines but a single one.
    rect.bottom = rect.top + (text.empty() && !single ? 0 : reach);
    return result;
  }

  gdi::Canvas clipped = canvas;
  if (!(format & DT_NOCLIP)) {
    const POINT o = canvas.Origin();
    const RECT onSurface{rect.left + o.x, rect.top + o.y, rect.right + o.x, rect.bottom + o.y};
    clipped = gdi::Canvas(canvas.Target(), o, gdi::Intersect(canvas.Clip(), onSurface));
  }
  for (size_t n = 0; n < lines.size(); ++n) {
    Line line = lines[n];
    // A line broken before a word that fits a line of its own is drawn and placed without the
    // spaces it ends in, which only its measure counts (the platform's pixels keep them before a
    // word that fits no line).
    while (line.wrapped && line.end > line.begin && text[line.end - 1] == L' ')
      line.width -= font.Advance(text[--line.end]);
    const std::wstring_view chars = text.substr(line.begin, line.end - line.begin);
    const POINT at{LineLeft(rect, line.width, format), top + lineHeight * static_cast<int>(n)};
    DrawLine(clipped, canvas, font, chars, at, paint);
    for (size_t u : prefixed.underlined) {
      if (u < line.begin || u >= line.end) continue;
      const int from = font.Measure(text.substr(line.begin, u - line.begin));
      DrawPrefixUnderline(clipped, font, at, from, from + font.Advance(text[u]), paint.pixel);
    }
  }
  return result;
}

}  // namespace ce::text
