// Raster operations, clipping, colour-keyed transfers and brush fills.
#include <limits>
#include <string>
#include <vector>

#include "gdi_fixture.h"

namespace gdi_test {
namespace {

constexpr COLORREF kSource = RGB(0x12, 0x34, 0x56);
constexpr COLORREF kDest = RGB(0xA0, 0xB0, 0xC0);
constexpr COLORREF kPattern = RGB(0x0F, 0x80, 0xF0);

struct RopCase {
  DWORD rop;
  COLORREF result;
};

void PrintTo(const RopCase& c, std::ostream* os) { *os << "rop 0x" << std::hex << c.rop; }

class RasterOpTest : public GdiTest, public ::testing::WithParamInterface<RopCase> {};

TEST_P(RasterOpTest, BitBltPaintsTheRectangleOnly) {
  HDC src = NewCanvas(4, 4, kSource);
  HDC dest = NewCanvas(6, 5, kDest);
  SelectObject(dest, CreateSolidBrush(kPattern));
  ASSERT_TRUE(BitBlt(dest, 1, 1, 3, 2, src, 0, 0, GetParam().rop));
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) {
      bool inside = x >= 1 && x < 4 && y >= 1 && y < 3;
      EXPECT_EQ(ColorAt(dest, x, y), inside ? GetParam().result : kDest) << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Ops, RasterOpTest,
                         ::testing::Values(RopCase{SRCCOPY, kSource},
                                           RopCase{NOTSRCCOPY, RGB(0xED, 0xCB, 0xA9)},
                                           RopCase{BLACKNESS, RGB(0, 0, 0)},
                                           RopCase{WHITENESS, RGB(255, 255, 255)},
                                           RopCase{PATCOPY, kPattern}));

class PatBltTest : public GdiTest, public ::testing::WithParamInterface<RopCase> {};

TEST_P(PatBltTest, PaintsWithoutSource) {
  HDC dc = NewCanvas(5, 3, kDest);
  SelectObject(dc, CreateSolidBrush(kPattern));
  ASSERT_TRUE(PatBlt(dc, 1, 0, 3, 2, GetParam().rop));
  EXPECT_EQ(ColorAt(dc, 1, 0), GetParam().result);
  EXPECT_EQ(ColorAt(dc, 3, 1), GetParam().result);
  EXPECT_EQ(ColorAt(dc, 0, 0), kDest);
  EXPECT_EQ(ColorAt(dc, 4, 1), kDest);
  EXPECT_EQ(ColorAt(dc, 1, 2), kDest);
}

INSTANTIATE_TEST_SUITE_P(Ops, PatBltTest,
                         ::testing::Values(RopCase{PATCOPY, kPattern},
                                           RopCase{BLACKNESS, RGB(0, 0, 0)},
                                           RopCase{WHITENESS, RGB(255, 255, 255)}));

TEST_F(GdiTest, OperationsThatNeedASourceNeedOne) {
  HDC dc = NewCanvas(3, 3, kDest);
  EXPECT_FALSE(PatBlt(dc, 0, 0, 3, 3, SRCCOPY));
  EXPECT_FALSE(BitBlt(dc, 0, 0, 3, 3, nullptr, 0, 0, SRCCOPY));
  EXPECT_FALSE(BitBlt(dc, 0, 0, 3, 3, reinterpret_cast<HDC>(CreateSolidBrush(0)), 0, 0,
                      NOTSRCCOPY));
  EXPECT_FALSE(BitBlt(dc, 0, 0, 3, 3, dc, 0, 0, 0x00EE0086 /* SRCPAINT: not performed */));
  EXPECT_EQ(ColorAt(dc, 1, 1), kDest);
  EXPECT_TRUE(BitBlt(dc, 0, 0, 3, 3, nullptr, 0, 0, BLACKNESS));
  EXPECT_EQ(ColorAt(dc, 1, 1), kBlack);
}

TEST_F(GdiTest, PatCopyWithTheNullBrushPaintsNothing) {
  HDC dc = NewCanvas(3, 3, kDest);
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  EXPECT_TRUE(PatBlt(dc, 0, 0, 3, 3, PATCOPY));
  EXPECT_EQ(ColorAt(dc, 1, 1), kDest);
}

// A 5 x 4 source whose every pixel tells its position.
COLORREF SourceColor(int x, int y) { return RGB(10 + x, 20 + y, 99); }

struct ClipCase {
  int x, y, width, height, srcX, srcY;
};

void PrintTo(const ClipCase& c, std::ostream* os) {
  *os << RECT{c.x, c.y, c.x + c.width, c.y + c.height} << " from " << POINT{c.srcX, c.srcY};
}

class BitBltClipTest : public GdiTest, public ::testing::WithParamInterface<ClipCase> {};

// Only the pixels with both a destination inside the bitmap and a source inside the source
// change.
TEST_P(BitBltClipTest, ClipsToSourceAndDestination) {
  const ClipCase& c = GetParam();
  constexpr int kSrcW = 5, kSrcH = 4, kW = 8, kH = 6;
  HDC src = NewCanvas(kSrcW, kSrcH);
  for (int y = 0; y < kSrcH; ++y)
    for (int x = 0; x < kSrcW; ++x) Paint(src, RECT{x, y, x + 1, y + 1}, SourceColor(x, y));
  HDC dest = NewCanvas(kW, kH, kDest);
  EXPECT_TRUE(BitBlt(dest, c.x, c.y, c.width, c.height, src, c.srcX, c.srcY, SRCCOPY));
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const int sx = c.srcX + x - c.x, sy = c.srcY + y - c.y;
      const bool copied = x >= c.x && x < c.x + c.width && y >= c.y && y < c.y + c.height &&
                          sx >= 0 && sx < kSrcW && sy >= 0 && sy < kSrcH;
      EXPECT_EQ(ColorAt(dest, x, y), copied ? SourceColor(sx, sy) : kDest) << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Rects, BitBltClipTest,
                         ::testing::Values(ClipCase{1, 1, 4, 3, 0, 0} /* inside */,
                                           ClipCase{-2, -1, 5, 4, 0, 0} /* off the top left */,
                                           ClipCase{5, 4, 5, 4, 0, 0} /* off the bottom right */,
                                           ClipCase{1, 1, 5, 4, -2, -1} /* source off its top left */,
                                           ClipCase{0, 0, 8, 6, 2, 1} /* source too small */,
                                           ClipCase{-3, 2, 8, 2, -1, 3},
                                           ClipCase{2, 2, 0, 3, 0, 0} /* empty */,
                                           ClipCase{9, 0, 3, 3, 0, 0} /* wholly outside */));

TEST_F(GdiTest, BitBltWithinOneBitmapReadsBeforeItWrites) {
  HDC dc = NewCanvas(6, 1);
  for (int x = 0; x < 6; ++x) Paint(dc, RECT{x, 0, x + 1, 1}, SourceColor(x, 0));
  BitBlt(dc, 1, 0, 4, 1, dc, 0, 0, SRCCOPY);
  std::vector<COLORREF> row;
  for (int x = 0; x < 6; ++x) row.push_back(ColorAt(dc, x, 0));
  EXPECT_EQ(row, (std::vector<COLORREF>{SourceColor(0, 0), SourceColor(0, 0), SourceColor(1, 0),
                                        SourceColor(2, 0), SourceColor(3, 0), SourceColor(5, 0)}));
}

// A 4 x 3 sprite on magenta; its (2, 1) is blue, the rest of its middle row red.
class TransparentImageTest : public GdiTest {
 protected:
  void SetUp() override {
    sprite_ = NewCanvas(4, 3, kMagenta);
    Paint(sprite_, RECT{0, 1, 4, 2}, kRed);
    Paint(sprite_, RECT{2, 1, 3, 2}, kBlue);
    Paint(sprite_, RECT{3, 1, 4, 2}, kMagenta);
    dest_ = NewCanvas(6, 5);
  }
  HBITMAP SpriteBitmap() const {
    return static_cast<HBITMAP>(ce::gdi::SelectedObject(sprite_, ce::gdi::ObjectKind::Bitmap));
  }

  HDC sprite_ = nullptr;
  HDC dest_ = nullptr;
};

TEST_F(TransparentImageTest, LeavesOutTheKeyFromAContextOrABitmap) {
  for (HANDLE source : {static_cast<HANDLE>(sprite_), static_cast<HANDLE>(SpriteBitmap())}) {
    Paint(dest_, RECT{0, 0, 6, 5}, kWhite);
    ASSERT_TRUE(TransparentImage(dest_, 1, 1, 4, 3, source, 0, 0, 4, 3, kMagenta));
    EXPECT_EQ(Picture(dest_, {0, 0, 6, 5}), (std::vector<std::string>{
                                                "......",
                                                "......",
                                                ".rrb..",
                                                "......",
                                                "......",
                                            }));
  }
}

TEST_F(TransparentImageTest, CopiesPartOfTheSource) {
  // Row 1 of the sprite only, as a sprite frame is taken from a taller bitmap.
  TransparentImage(dest_, 2, 0, 4, 1, SpriteBitmap(), 0, 1, 4, 1, kMagenta);
  EXPECT_EQ(Picture(dest_, {0, 0, 6, 2}), (std::vector<std::string>{"..rrb.", "......"}));
}

TEST_F(TransparentImageTest, KeyIsAnyColour) {
  TransparentImage(dest_, 0, 0, 4, 3, sprite_, 0, 0, 4, 3, kRed);
  EXPECT_EQ(Picture(dest_, {0, 0, 6, 3}),
            (std::vector<std::string>{"mmmm..", "..bm..", "mmmm.."}));
}

TEST_F(TransparentImageTest, StretchesAsThePlatformDoes) {
  // Twice as large: every source pixel becomes a 2 x 2 block (the 6 x 5 bitmap cuts it).
  TransparentImage(dest_, 0, 0, 8, 6, sprite_, 0, 0, 4, 3, kMagenta);
  EXPECT_EQ(Picture(dest_, {0, 0, 6, 5}), (std::vector<std::string>{
                                              "......",
                                              "......",
                                              "rrrrbb",
                                              "rrrrbb",
                                              "......",
                                          }));
  // Smaller: each destination pixel combines the source pixels whose centres fall on it, keeping
  // the bits set in all of them: rows 0 and 1 and columns 0 and 1 give magenta and red, red;
  // columns 2 and 3 blue and magenta, blue. Row 2 alone is magenta, the key.
  Paint(dest_, RECT{0, 0, 6, 5}, kWhite);
  TransparentImage(dest_, 0, 0, 2, 2, sprite_, 0, 0, 4, 3, kMagenta);
  EXPECT_EQ(Picture(dest_, {0, 0, 3, 2}), (std::vector<std::string>{"rb.", "..."}));
}

TEST_F(TransparentImageTest, PaintsBlackWhereTheSourceLiesOutsideItsBitmap) {
  // Columns -1 and 4 of the 4-pixel sprite lie outside it; so does all of an empty source.
  TransparentImage(dest_, 0, 0, 6, 1, sprite_, -1, 1, 6, 1, kMagenta);
  EXPECT_TRUE(TransparentImage(dest_, 0, 2, 3, 1, sprite_, 0, 1, 0, 1, kMagenta));
  EXPECT_EQ(Picture(dest_, {0, 0, 6, 3}),
            (std::vector<std::string>{"#rrb.#", "......", "###..."}));
}

TEST_F(TransparentImageTest, RefusesBadArguments) {
  HPEN pen = CreatePen(PS_SOLID, 1, 0);
  EXPECT_FALSE(TransparentImage(dest_, 0, 0, 4, 3, pen, 0, 0, 4, 3, kMagenta));
  EXPECT_FALSE(TransparentImage(dest_, 0, 0, 4, 3, nullptr, 0, 0, 4, 3, kMagenta));
  EXPECT_FALSE(TransparentImage(reinterpret_cast<HDC>(SpriteBitmap()), 0, 0, 4, 3, sprite_, 0,
                                0, 4, 3, kMagenta));
  EXPECT_FALSE(TransparentImage(dest_, 0, 0, -4, 3, sprite_, 0, 0, 4, 3, kMagenta));
  EXPECT_FALSE(TransparentImage(dest_, 0, 0, 4, 3, sprite_, 0, 0, 4, -3, kMagenta));
  // An empty destination draws nothing, and succeeds.
  EXPECT_TRUE(TransparentImage(dest_, 0, 0, 0, 3, sprite_, 0, 0, 4, 3, kMagenta));
  // Shrunk to one pixel, a run takes all its source pixels but the last: when that is the only
  // one in the bitmap, nothing is drawn and the call fails; wholly outside, it paints black.
  EXPECT_FALSE(TransparentImage(dest_, 0, 0, 1, 1, sprite_, -2, 1, 3, 1, kMagenta));
  EXPECT_EQ(Picture(dest_, {0, 0, 6, 1}), (std::vector<std::string>{"......"}));
  EXPECT_TRUE(TransparentImage(dest_, 0, 0, 1, 1, sprite_, -3, 1, 3, 1, kMagenta));
  EXPECT_TRUE(TransparentImage(dest_, 1, 0, 1, 1, sprite_, -1, 1, 3, 1, kMagenta));
  EXPECT_EQ(Picture(dest_, {0, 0, 6, 1}), (std::vector<std::string>{"#r...."}));
}

TEST_F(GdiTest, FillRectUsesTheGivenBrushNotTheSelectedOne) {
  HDC dc = NewCanvas(4, 3);
  HBRUSH red = CreateSolidBrush(kRed);
  const RECT rect{1, 1, 3, 3};
  EXPECT_EQ(FillRect(dc, &rect, red), 1);
  EXPECT_EQ(ce::gdi::SelectedObject(dc, ce::gdi::ObjectKind::Brush), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))), 1);
  EXPECT_EQ(FillRect(dc, nullptr, red), 0);
  EXPECT_EQ(Picture(dc, {0, 0, 4, 3}), (std::vector<std::string>{"....", ".rr.", ".rr."}));
}

// Inverted rectangles and negative sizes: the pixels from the smaller side plus one to the larger.
TEST_F(GdiTest, FillsAndTransfersTakeInvertedRectanglesAsThePlatformDoes) {
  HDC dc = NewCanvas(6, 2);
  HBRUSH red = CreateSolidBrush(kRed);
  const RECT inverted{4, 0, 1, 1};  // columns 2 to 4
  EXPECT_EQ(FillRect(dc, &inverted, red), 1);
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  EXPECT_TRUE(PatBlt(dc, 1, 1, 1, -1, PATCOPY));  // row 1 of column 1
  EXPECT_EQ(Picture(dc, {0, 0, 6, 2}), (std::vector<std::string>{"..rrr.", ".#...."}));
  // A blit of width -2 from column 5 paints columns 4 and 5 from source columns 1 and 2, in order.
  HDC src = NewCanvas(3, 1);
  Paint(src, RECT{1, 0, 2, 1}, kBlue);
  Paint(src, RECT{2, 0, 3, 1}, kBlack);
  EXPECT_TRUE(BitBlt(dc, 5, 1, -2, 1, src, 2, 0, SRCCOPY));
  EXPECT_EQ(Picture(dc, {0, 1, 6, 2}), (std::vector<std::string>{".#..b#"}));
}

// Sides and sizes at the ends of the coordinates' range draw what falls on the bitmap, no more.
TEST_F(GdiTest, FarRectanglesAndSizesDrawWhatFallsOnTheBitmap) {
  constexpr int kMost = std::numeric_limits<int>::max(), kLeast = std::numeric_limits<int>::min();
  HDC dc = NewCanvas(6, 4);
  HBRUSH red = CreateSolidBrush(kRed);
  const RECT wide{kLeast, 0, kMost, 1}, inverted{kMost, 1, kLeast, 2};
  EXPECT_EQ(FillRect(dc, &wide, red), 1);
  EXPECT_EQ(FillRect(dc, &inverted, red), 1);
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  EXPECT_TRUE(PatBlt(dc, kMost, 2, kLeast, 1, PATCOPY));
  HDC src = NewCanvas(3, 1);
  EXPECT_TRUE(BitBlt(dc, -2000000000, 3, kMost, 1, src, kMost, 0, SRCCOPY));
  EXPECT_TRUE(BitBlt(dc, 0, 3, kMost, 1, src, kLeast, 0, NOTSRCCOPY));
  EXPECT_EQ(Picture(dc, {0, 0, 6, 4}),
            (std::vector<std::string>{"rrrrrr", "rrrrrr", "######", "......"}));
  EXPECT_TRUE(TransparentImage(dc, 0, 3, kMost, 1, src, kLeast, 0, kMost, 1, kMagenta));
  EXPECT_TRUE(TransparentImage(dc, kLeast, 3, kMost, 1, src, 0, 0, 3, 1, kMagenta));
  EXPECT_EQ(Picture(dc, {0, 3, 6, 4}), (std::vector<std::string>{"######"}));
}

class FillWidthTest : public GdiTest, public ::testing::WithParamInterface<int> {};

// Rows are filled several pixels at a time, in ways that depend on their width: each width
// covers its columns exactly.
TEST_P(FillWidthTest, CoversItsColumnsOnly) {
  const int width = GetParam();
  HDC dc = NewCanvas(44, 4);
  const RECT rect{2, 1, 2 + width, 3};
  ASSERT_EQ(FillRect(dc, &rect, CreateSolidBrush(kRed)), 1);
  const std::string row = std::string(2, '.') + std::string(static_cast<size_t>(width), 'r') +
                          std::string(static_cast<size_t>(42 - width), '.');
  EXPECT_EQ(Picture(dc, {0, 0, 44, 4}),
            (std::vector<std::string>{std::string(44, '.'), row, row, std::string(44, '.')}));
}

INSTANTIATE_TEST_SUITE_P(Widths, FillWidthTest, ::testing::Range(1, 41));

}  // namespace
}  // namespace gdi_test
