// The glyphs and metrics of the device's typefaces, rasterised at build time by tools/fontbake
// into a generated source file, so that drawing text needs no font library.
#pragma once

#include <cstdint>
#include <span>

namespace ce::text {

// One glyph: an image placed relative to the pen, which sits on the baseline: of one bit a pixel,
// or of four in a smoothed face.
struct BakedGlyph {
  char32_t code;
  int16_t left;     // columns from the pen to the image's first column (negative: to its left)
  int16_t top;      // rows from the image's first row down to the baseline (above it: positive)
  uint16_t width;   // image columns
  uint16_t height;  // image rows
  uint16_t advance; // columns the text's measure moves on: its width in extents and layouts
  uint16_t penAdvance;  // columns the pen moves on when the glyph is drawn: the strike's own
                        // advance where the face has a strike at the size, else the same
  uint32_t bits;    // the image's first byte in the face's bits: rows top-down, each a whole
                    // number of bytes, the leftmost pixel in the high bits
};

// One typeface at one size and weight.
struct BakedFace {
  const char* family;
  int weight;          // 400 regular, 700 bold
  int pixelsPerEm;     // the em square in pixels: the character height without internal leading
  bool smooth;         // images of four bits a pixel: 0 sets nothing, n covers (n + 1) / 16 of
                       // the pixel, 15 all of it; else of one bit, set or not
  int ascent;          // rows of the character cell above the baseline
  int descent;         // rows of the character cell below it
  int externalLeading; // the face's recommended gap between lines
  int averageWidth;    // the average width of a character of English text
  int maxWidth;        // the widest advance
  int underlinePosition;   // rows below the baseline of the underline's first row
  int underlineThickness;  // rows of an underline or strike-out line
  int strikeOutPosition;   // rows above the baseline of the strike-out line's first row
  std::span<const BakedGlyph> glyphs;  // ascending by code
  BakedGlyph fallback;                 // for a character the face lacks
  std::span<const uint8_t> bits;
};

// Every baked face, in the order the baker wrote them.
std::span<const BakedFace> BakedFaces();

}  // namespace ce::text
