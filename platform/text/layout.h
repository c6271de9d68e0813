// Breaking text into lines: at line feeds, and at word boundaries within a width.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "text/font.h"

namespace ce::text {

// One line of a text: the characters begin..end-1, and their width.
struct Line {
  size_t begin = 0;
  size_t end = 0;
  int width = 0;
  bool wrapped = false;  // ended before a word that did not fit on it but fits the width alone
};

// The lines of `text`. A line feed (LF, CR, or CR followed by LF) always ends a line; a final
// one starts no further line, and an empty text is one empty line. With a `wrap` width, a line
// also ends before a word (a run of characters other than spaces) that would, with the spaces
// after it, reach past that width: the spaces after a word belong to its line and count in its
// width, as the platform measures them. A word wider than the width alone keeps its own line
// whole, without the spaces after it, and when a line feed follows it, an empty line comes
// between.
std::vector<Line> BreakLines(const Font& font, std::wstring_view text, std::optional<int> wrap);

}  // namespace ce::text
