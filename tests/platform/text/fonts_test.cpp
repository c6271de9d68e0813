// The baked faces: their metrics, their glyphs, and which face a request gets.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <utility>

#include "text/font.h"

namespace {

using ce::text::BakedFace;
using ce::text::BakedFaces;
using ce::text::BakedGlyph;
using ce::text::Font;

TEST(BakedFacesTest, EveryFaceHasASaneCellAndEveryGlyphFitsNearIt) {
  ASSERT_FALSE(BakedFaces().empty());
  for (const BakedFace& face : BakedFaces()) {
    SCOPED_TRACE(std::to_string(face.pixelsPerEm) + " px, weight " + std::to_string(face.weight));
    const Font font(face);
    EXPECT_GE(font.Height(), font.PixelsPerEm());
    EXPECT_LE(font.InternalLeading(), font.PixelsPerEm() / 3);
    EXPECT_GT(font.Descent(), 0);
    EXPECT_GT(font.AverageWidth(), 0);
    for (char32_t c = 0x21; c <= 0x7E; ++c) EXPECT_TRUE(font.Has(c)) << int(c);
    for (char32_t c : {U'\u00A9', U'\u00E9', U'\u2026', U'\u2019', U'\u201C', U'\u201D'})
      EXPECT_TRUE(font.Has(c)) << int(c);
    char32_t previous = 0;
    for (const BakedGlyph& g : face.glyphs) {
      EXPECT_GT(g.code, previous) << "glyphs out of order";
      previous = g.code;
      // Accents and descenders may reach a row or two out of the cell, no further.
      EXPECT_LE(g.top, font.Ascent() + 2) << int(g.code);
      EXPECT_GE(g.top - g.height, -font.Descent() - 2) << int(g.code);
      EXPECT_GE(g.left, -3) << int(g.code);
      if (g.code != 0x7F) {  // the font's DEL is a box wider than its advance
        EXPECT_LE(g.left + g.width, g.advance + 3) << int(g.code);
      }
      EXPECT_LE(g.bits + (g.width + 7u) / 8u * g.height, face.bits.size()) << int(g.code);
    }
    EXPECT_EQ(font.Glyph(U' ').width, 0);
    EXPECT_GT(font.Glyph(U' ').advance, 0);
  }
}

TEST(BakedFacesTest, TheBoldFaceIsDarkerAndWiderThanTheRegularOne) {
  const Font regular = Font::Match(-11, 400), bold = Font::Match(-11, 700);
  int inkRegular = 0, inkBold = 0;
  for (char32_t c = U'a'; c <= U'z'; ++c) {
    for (auto [font, ink] : {std::pair{&regular, &inkRegular}, std::pair{&bold, &inkBold}}) {
      const BakedGlyph& g = font->Glyph(c);
      for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) *ink += font->Coverage(g, x, y) == 16;
    }
  }
  EXPECT_GT(inkBold, inkRegular * 5 / 4);
  EXPECT_GT(bold.Measure(L"Options"), regular.Measure(L"Options"));
}

TEST(BakedFacesTest, AMissingCharacterGetsTheVisibleFallbackGlyph) {
  const Font font = Font::System();
  EXPECT_FALSE(font.Has(U'\u4E00'));
  const BakedGlyph& g = font.Glyph(U'\u4E00');
  EXPECT_EQ(&g, &font.Baked().fallback);
  EXPECT_GT(g.width, 0);
  EXPECT_GT(g.advance, 0);
  EXPECT_EQ(&font.Glyph(U'\t'), &g);
}

TEST(FontMatchTest, ThePageHeaderAndDialogFontsAreElevenPixelsPerEmInAThirteenPixelCell) {
  const Font header = Font::Match(13, 700);
  EXPECT_EQ(header.Weight(), 700);
  EXPECT_EQ(header.Height(), 13);
  EXPECT_EQ(header.PixelsPerEm(), 11);
  EXPECT_LE(header.Height(), 24);  // fits the 24-pixel header strip

  const Font dialog = Font::System();  // "System" at 8 points: -11 at 96 dots per inch
  EXPECT_EQ(dialog, Font::Match(-11, 400));
  EXPECT_EQ(Font::Match(0, 0).PixelsPerEm(), 13);  // no height: the platform's 16-pixel cell
  EXPECT_EQ(dialog.PixelsPerEm(), 11);
  EXPECT_EQ(dialog.Weight(), 400);
}

struct MatchCase {
  int height, weight;
  int pixelsPerEm, matchedWeight;
};

class FontMatchTableTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(FontMatchTableTest, NearestSizeAndWeight) {
  const MatchCase& c = GetParam();
  const Font font = Font::Match(c.height, c.weight);
  EXPECT_EQ(font.PixelsPerEm(), c.pixelsPerEm);
  EXPECT_EQ(font.Weight(), c.matchedWeight);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, FontMatchTableTest,
    ::testing::Values(MatchCase{-9, FW_NORMAL, 9, 400}, MatchCase{-10, FW_NORMAL, 10, 400},
                      MatchCase{-12, FW_BOLD, 12, 700}, MatchCase{-1, FW_NORMAL, 7, 400},
                      MatchCase{-40, FW_BOLD, 25, 700}, MatchCase{-11, FW_SEMIBOLD, 11, 700},
                      MatchCase{-11, FW_MEDIUM, 11, 400}, MatchCase{-11, FW_HEAVY, 11, 700},
                      MatchCase{-11, FW_THIN, 11, 400}, MatchCase{12, FW_NORMAL, 10, 400},
                      MatchCase{14, FW_NORMAL, 12, 400}));

}  // namespace
