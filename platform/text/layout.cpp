#include "text/layout.h"

namespace ce::text {

namespace {

bool IsLineFeed(wchar_t c) { return c == L'\n' || c == L'\r'; }

// Appends the lines of one paragraph, text[begin, end), which holds no line feed. Returns
// whether its last line is wider than the wrap width (a word that fits no line).
bool BreakParagraph(const Font& font, std::wstring_view text, size_t begin, size_t end,
                    std::optional<int> wrap, std::vector<Line>& lines) {
  if (!wrap) {
    lines.push_back(Line{begin, end, font.Measure(text.substr(begin, end - begin))});
    return false;
  }
  // A line takes whole words, each with the spaces after it (the paragraph's first word with the
  // spaces before it too), and those spaces count in its width, as the platform measures it,
  // as long as they fit; a word wider than the width leaves them to neither line.
  Line line{begin, begin, 0};
  const auto close = [&lines, &text, &font, &wrap](Line done) {
    while (done.width > *wrap && done.end > done.begin && text[done.end - 1] == L' ')
      done.width -= font.Advance(text[--done.end]);
    lines.push_back(done);
    return done.width > *wrap;
  };
  for (size_t i = begin; i < end;) {
    size_t after = i;
    int width = 0, spaces = 0;
    while (after < end && text[after] == L' ') width += font.Advance(text[after++]);
    while (after < end && text[after] != L' ') width += font.Advance(text[after++]);
    while (after < end && text[after] == L' ') spaces += font.Advance(text[after++]);
    if (line.end > line.begin && line.width + width + spaces > *wrap) {
      line.wrapped = width <= *wrap;
      close(line);
      line = Line{i, after, width + spaces};
    } else {
      line.end = after;
      line.width += width + spaces;
    }
    i = after;
  }
  return close(line);
}

}  // namespace

std::vector<Line> BreakLines(const Font& font, std::wstring_view text, std::optional<int> wrap) {
  std::vector<Line> lines;
  size_t begin = 0;
  do {
    size_t end = begin;
    while (end < text.size() && !IsLineFeed(text[end])) ++end;
    // A word that fits no line, last before a line feed, is followed by an empty line, as on
    // the platform.
    if (BreakParagraph(font, text, begin, end, wrap, lines) && end < text.size())
      lines.push_back(Line{end, end, 0});
    if (end < text.size() && text[end] == L'\r' && end + 1 < text.size() && text[end + 1] == L'\n')
      ++end;
    begin = end + 1;
  } while (begin < text.size());
  return lines;
}

}  // namespace ce::text
