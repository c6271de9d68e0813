#include "text/layout.h"

namespace ce::text {

namespace {

bool IsLineFeed(wchar_t c) { return c == L'\n' || c == L'\r'; }

// Appends the lines of one paragraph, text[begin, end), which holds no line feed.
void BreakParagraph(const Font& font, std::wstring_view text, size_t begin, size_t end,
                    std::optional<int> wrap, std::vector<Line>& lines) {
  if (!wrap) {
    lines.push_back(Line{begin, end, font.Measure(text.substr(begin, end - begin))});
    return;
  }
  // A line takes whole words, each with the spaces after it (the paragraph's first word with the
  // spaces before it too), and those spaces count in its width, as the platform measures it.
  Line line{begin, begin, 0};
  for (size_t i = begin; i < end;) {
    size_t after = i;
    int width = 0, spaces = 0;
    while (after < end && text[after] == L' ') width += font.Advance(text[after++]);
    while (after < end && text[after] != L' ') width += font.Advance(text[after++]);
    while (after < end && text[after] == L' ') spaces += font.Advance(text[after++]);
    if (line.end > line.begin && line.width + width + spaces > *wrap) {
      lines.push_back(line);
      line = Line{i, after, width + spaces};
    } else {
      line.end = after;
      line.width += width + spaces;
    }
    i = after;
  }
  lines.push_back(line);
}

}  // namespace

std::vector<Line> BreakLines(const Font& font, std::wstring_view text, std::optional<int> wrap) {
  std::vector<Line> lines;
  size_t begin = 0;
  do {
    size_t end = begin;
    while (end < text.size() && !IsLineFeed(text[end])) ++end;
    BreakParagraph(font, text, begin, end, wrap, lines);
    if (end < text.size() && text[end] == L'\r' && end + 1 < text.size() && text[end + 1] == L'\n')
      ++end;
    begin = end + 1;
  } while (begin < text.size());
  return lines;
}

}  // namespace ce::text
