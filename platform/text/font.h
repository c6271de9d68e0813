// A typeface at one size and weight, as the device baked it: the metrics of its character cell,
// its glyphs, and the widths of strings set in it.
#pragma once

#include <string_view>

#include "text/baked_font.h"

namespace ce::text {

// The regular and bold weights that the baked faces come in.
inline constexpr int kRegularWeight = 400;
inline constexpr int kBoldWeight = 700;

// A view of one baked face; cheap to copy, valid for the program's life.
class Font {
 public:
  explicit Font(const BakedFace& face) : face_(&face) {}

  // The baked face nearest to a request made the platform's way: `height` negative asks for a
  // character height (pixels per em) of -height, positive for a cell height (ascent + descent)
  // of height (the largest size whose cell fits), 0 for 13 pixels per em; `weight` 0 asks for regular, and from 551 on the
  // bold face is taken. Of two faces equally near, the smaller wins.
  static Font Match(int height, int weight);
  // The device's system font and dialog font: Tahoma at 8 points (11 pixels per em), regular.
  static Font System();

  const char* Family() const { return face_->family; }
  int Weight() const { return face_->weight; }
  int PixelsPerEm() const { return face_->pixelsPerEm; }
  int Ascent() const { return face_->ascent; }
  int Descent() const { return face_->descent; }
  // The height of the character cell, and so of a line of text.
  int Height() const { return face_->ascent + face_->descent; }
  int InternalLeading() const { return Height() - face_->pixelsPerEm; }
  int ExternalLeading() const { return face_->externalLeading; }
  int AverageWidth() const { return face_->averageWidth; }
  int MaxWidth() const { return face_->maxWidth; }
  int UnderlinePosition() const { return face_->underlinePosition; }
  int UnderlineThickness() const { return face_->underlineThickness; }
  int StrikeOutPosition() const { return face_->strikeOutPosition; }

  // The glyph of a character; the face's missing-character glyph for one it lacks.
  const BakedGlyph& Glyph(char32_t code) const;
  bool Has(char32_t code) const;
  // How much of pixel (x, y) of a glyph's image the glyph covers, in sixteenths: 0 or 16 in a
  // black-and-white face, 0 or 2 to 16 in a smoothed one; x and y lie within the image.
  int Coverage(const BakedGlyph& glyph, int x, int y) const;
  bool Smooth() const { return face_->smooth; }

  int Advance(wchar_t c) const { return Glyph(static_cast<char32_t>(c)).advance; }
  // The width of a string set on one line: the sum of its advances.
  int Measure(std::wstring_view text) const;

  const BakedFace& Baked() const { return *face_; }
  bool operator==(const Font& other) const { return face_ == other.face_; }

 private:
  const BakedGlyph* Find(char32_t code) const;

  const BakedFace* face_;
};

}  // namespace ce::text
