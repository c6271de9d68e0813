// Line breaking: line feeds always, word boundaries within a width.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "text/font.h"
#include "text/layout.h"

namespace {

using ce::text::BreakLines;
using ce::text::Font;

struct BreakCase {
  const wchar_t* text;
  const wchar_t* fits;  // the wrap width is the width of this text; null for no wrapping
  int extra;            // pixels added to that width
  std::vector<std::wstring> lines;
};

void PrintTo(const BreakCase& c, std::ostream* os) {
  *os << "\"" << std::string(c.text, c.text + std::wcslen(c.text)) << "\"";
}

class BreakLinesTest : public ::testing::TestWithParam<BreakCase> {};

TEST_P(BreakLinesTest, Lines) {
  const BreakCase& c = GetParam();
  const Font font = Font::System();
  const std::wstring_view text = c.text;
  std::optional<int> wrap;
  if (c.fits != nullptr) wrap = font.Measure(c.fits) + c.extra;
  std::vector<std::wstring> lines;
  for (const ce::text::Line& line : BreakLines(font, text, wrap)) {
    const std::wstring_view chars = text.substr(line.begin, line.end - line.begin);
    lines.emplace_back(chars);
    EXPECT_EQ(line.width, font.Measure(chars));
  }
  EXPECT_EQ(lines, c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BreakLinesTest,
    ::testing::Values(
        // Line feeds, with or without wrapping.
        BreakCase{L"one\ntwo", nullptr, 0, {L"one", L"two"}},
        BreakCase{L"one\r\ntwo", nullptr, 0, {L"one", L"two"}},
        BreakCase{L"one\rtwo", nullptr, 0, {L"one", L"two"}},
        BreakCase{L"one\n\ntwo", nullptr, 0, {L"one", L"", L"two"}},
        BreakCase{L"one\n", nullptr, 0, {L"one"}},
        BreakCase{L"", nullptr, 0, {L""}},
        BreakCase{L"one two three", nullptr, 0, {L"one two three"}},
        BreakCase{L"  indented  ", nullptr, 0, {L"  indented  "}},
        BreakCase{L"one\n\ntwo", L"one two", 0, {L"one", L"", L"two"}},
        // Word boundaries: a word with the spaces after it that would pass the width starts the
        // next line; the spaces stay on the line of the word before them, and count in its
        // width.
        BreakCase{L"one two three", L"one two ", 0, {L"one two ", L"three"}},
        BreakCase{L"one two three", L"one two ", -1, {L"one ", L"two ", L"three"}},
        BreakCase{L"one two three", L"one two", 0, {L"one ", L"two ", L"three"}},
        // Spaces that do not fit are on neither line.
        BreakCase{L"one    two", L"one", 0, {L"one", L"two"}},
        BreakCase{L"  one two", L"  one", 0, {L"  one", L"two"}},
        BreakCase{L"one two  ", L"one two  ", 0, {L"one two  "}},
        BreakCase{L"one two  ", L"one two", 0, {L"one ", L"two  "}},
        // A word wider than the width keeps a line of its own, whole, without the spaces after
        // it; before a line feed, an empty line follows it.
        BreakCase{L"a supercalifragilistic b", L"a super", 0,
                  {L"a ", L"supercalifragilistic", L"b"}},
        BreakCase{L"supercalifragilistic\r\nb", L"super", 0, {L"supercalifragilistic", L"", L"b"}},
        BreakCase{L"supercalifragilistic", L"super", 0, {L"supercalifragilistic"}},
        // Line feeds and wrapping together, as in the timer descriptions of the Options sheet.
        BreakCase{L"one two\n\nthree four", L"one two", 0, {L"one two", L"", L"three ", L"four"}}));

}  // namespace
