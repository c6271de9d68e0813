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
  Line line{begin, begin, 0};
  size_t i = begin;
  while (i < end) {
    // The next word with the spaces before it.
    size_t word = i;
    int spaces = 0;
    while (word < end && text[word] == L' ') spaces += font.Advance(text[word++]);
    size_t after = word;
    int width = 0;
    while (after < end && text[after] != L' ') width += font.Advance(text[after++]);
    if (word == after) {  // trailing spaces end the paragraph on this line
      line.end = after;
      line.width += spaces;
      break;
    }
    // Only words move the line's end before the paragraph's last spaces.
    if (line.end > line.begin && line.width + spaces + width > *wrap) {
      lines.push_back(line);
      line = Line{word, after, width};
    } else {
      line.end = after;
      line.width += spaces + width;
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
