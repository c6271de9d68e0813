// Rectangle and Polyline: which pixels each pen and brush covers.
#include <set>
#include <utility>
#include <vector>

#include "gdi/line.h"
#include "gdi_fixture.h"

namespace gdi_test {
namespace {

using PixelSet = std::set<std::pair<int, int>>;

// The pixels of a context's bitmap that have a colour.
PixelSet PixelsOf(HDC dc, int width, int height, COLORREF color) {
  PixelSet found;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (ColorAt(dc, x, y) == color) found.insert({x, y});
  return found;
}

struct RectCase {
  RECT rect;  // as passed to Rectangle
};

void PrintTo(const RectCase& c, std::ostream* os) { *os << c.rect; }

class RectangleTest : public GdiTest, public ::testing::WithParamInterface<RectCase> {};

// With the default one-pixel black pen and a red brush, on blue.
TEST_P(RectangleTest, OutlineOnFirstAndLastColumnsAndRowsFillInside) {
  constexpr int kW = 12, kH = 10;
  HDC dc = NewCanvas(kW, kH, kBlue);
  HBRUSH brush = CreateSolidBrush(kRed);
  SelectObject(dc, brush);
  const RECT r = GetParam().rect;
  EXPECT_TRUE(Rectangle(dc, r.left, r.top, r.right, r.bottom));

  const int l = std::min(r.left, r.right), rr = std::max(r.left, r.right);
  const int t = std::min(r.top, r.bottom), b = std::max(r.top, r.bottom);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      COLORREF expected = kBlue;
      // A figure of one pixel is left out by a one-pixel pen, and then by the brush too.
      if (x >= l && x < rr && y >= t && y < b && (rr - l > 1 || b - t > 1))
        expected = (x == l || x == rr - 1 || y == t || y == b - 1) ? kBlack : kRed;
      EXPECT_EQ(ColorAt(dc, x, y), expected) << "at " << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Figures, RectangleTest,
    ::testing::Values(RectCase{{2, 3, 9, 8}}, RectCase{{9, 8, 2, 3}} /* corners swapped */,
                      RectCase{{0, 0, 12, 10}}, RectCase{{5, 5, 6, 6}} /* one pixel */,
                      RectCase{{4, 2, 5, 9}} /* one column */,
                      RectCase{{4, 2, 6, 9}} /* two columns: no inside */,
                      RectCase{{-3, -2, 4, 5}} /* partly outside the bitmap */,
                      RectCase{{8, 6, 15, 13}}, RectCase{{3, 3, 3, 8}} /* empty */));

TEST_F(GdiTest, RectangleWithNullPenFillsOneColumnAndRowLess) {
  HDC dc = NewCanvas(8, 6);
  SelectObject(dc, GetStockObject(NULL_PEN));
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  Rectangle(dc, 2, 1, 6, 5);
  EXPECT_EQ(Picture(dc, {0, 0, 8, 6}), (std::vector<std::string>{
                                           "........",
                                           "..###...",
                                           "..###...",
                                           "..###...",
                                           "........",
                                           "........",
                                       }));
}

TEST_F(GdiTest, RectangleWithNullBrushDrawsTheOutlineOnly) {
  HDC dc = NewCanvas(6, 5, kRed);
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, 1, 1, 5, 5);
  EXPECT_EQ(Picture(dc, {0, 0, 6, 5}), (std::vector<std::string>{
                                           "rrrrrr",
                                           "r####r",
                                           "r#rr#r",
                                           "r#rr#r",
                                           "r####r",
                                       }));
}

struct WideRectCase {
  int width;
  RECT rect;
  std::vector<std::string> picture;  // of the 10 x 8 bitmap
};

void PrintTo(const WideRectCase& c, std::ostream* os) { *os << "width " << c.width << " " << c.rect; }

class WideRectangleTest : public GdiTest, public ::testing::WithParamInterface<WideRectCase> {};

// The pen is centred on the one-pixel outline: a 3-pixel pen over the whole bitmap shows two of
// its pixels on each side; a 2-pixel pen puts its extra pixel left of and above the outline.
TEST_P(WideRectangleTest, PenCentredOnTheOnePixelOutline) {
  const WideRectCase& c = GetParam();
  HDC dc = NewCanvas(10, 8);
  HPEN pen = CreatePen(PS_SOLID, c.width, kBlack);
  HBRUSH brush = CreateSolidBrush(kRed);
  SelectObject(dc, pen);
  SelectObject(dc, brush);
  Rectangle(dc, c.rect.left, c.rect.top, c.rect.right, c.rect.bottom);
  EXPECT_EQ(Picture(dc, {0, 0, 10, 8}), c.picture);
}

INSTANTIATE_TEST_SUITE_P(
    Widths, WideRectangleTest,
    ::testing::Values(WideRectCase{3,
                                   {0, 0, 10, 8},
                                   {
                                       "##########",
                                       "##########",
                                       "##rrrrrr##",
                                       "##rrrrrr##",
                                       "##rrrrrr##",
                                       "##rrrrrr##",
                                       "##########",
                                       "##########",
                                   }},
                      WideRectCase{2,
                                   {1, 1, 9, 7},
                                   {
                                       "#########.",
                                       "#########.",
                                       "##rrrrr##.",
                                       "##rrrrr##.",
                                       "##rrrrr##.",
                                       "#########.",
                                       "#########.",
                                       "..........",
                                   }},
                      WideRectCase{3,
                                   {4, 3, 5, 4} /* one pixel */,
                                   {
                                       "..........",
                                       "..........",
                                       "....#.....",
                                       "...###....",
                                       "....#.....",
                                       "..........",
                                       "..........",
                                       "..........",
                                   }}));

struct LineCase {
  std::vector<POINT> points;
  PixelSet pixels;  // exactly the pixels drawn
};

void PrintPoints(const std::vector<POINT>& points, std::ostream* os) {
  for (const POINT& p : points) *os << p;
}
void PrintTo(const LineCase& c, std::ostream* os) { PrintPoints(c.points, os); }

class PolylineTest : public GdiTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(PolylineTest, OnePixelPenLeavesOutEachEndPoint) {
  const LineCase& c = GetParam();
  HDC dc = NewCanvas(12, 12);
  EXPECT_TRUE(Polyline(dc, c.points.data(), static_cast<int>(c.points.size())));
  EXPECT_EQ(PixelsOf(dc, 12, 12, kBlack), c.pixels);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PolylineTest,
    ::testing::Values(
        LineCase{{{2, 5}, {7, 5}}, {{2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}}},
        LineCase{{{7, 5}, {2, 5}}, {{7, 5}, {6, 5}, {5, 5}, {4, 5}, {3, 5}}},
        LineCase{{{5, 1}, {5, 6}}, {{5, 1}, {5, 2}, {5, 3}, {5, 4}, {5, 5}}},
        LineCase{{{5, 6}, {5, 1}}, {{5, 6}, {5, 5}, {5, 4}, {5, 3}, {5, 2}}},
        LineCase{{{1, 1}, {5, 5}}, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
        LineCase{{{5, 5}, {1, 1}}, {{5, 5}, {4, 4}, {3, 3}, {2, 2}}},
        LineCase{{{1, 5}, {5, 1}}, {{1, 5}, {2, 4}, {3, 3}, {4, 2}}},
        LineCase{{{5, 1}, {1, 5}}, {{5, 1}, {4, 2}, {3, 3}, {2, 4}}},
        LineCase{{{0, 0}, {4, 2}}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        LineCase{{{4, 2}, {0, 0}}, {{4, 2}, {3, 1}, {2, 1}, {1, 0}}},
        LineCase{{{3, 3}, {3, 3}}, {}},
        LineCase{{{1, 1}, {5, 1}, {5, 4}}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {5, 2}, {5, 3}}},
        LineCase{{{-2, 3}, {3, 3}}, {{0, 3}, {1, 3}, {2, 3}}} /* clipped at the left side */));

// A line and its reverse cover the same pixels, but for the end point each leaves out.
TEST_F(GdiTest, LineAndItsReverseCoverTheSamePixels) {
  const std::pair<POINT, POINT> lines[] = {
      {{0, 0}, {7, 3}}, {{2, 9}, {9, 1}}, {{1, 1}, {10, 4}}, {{3, 0}, {5, 11}}, {{11, 2}, {0, 7}}};
  for (const auto& [a, b] : lines) {
    HDC forward = NewCanvas(12, 12), backward = NewCanvas(12, 12);
    const POINT there[] = {a, b}, back[] = {b, a};
    Polyline(forward, there, 2);
    Polyline(backward, back, 2);
    PixelSet f = PixelsOf(forward, 12, 12, kBlack), r = PixelsOf(backward, 12, 12, kBlack);
    EXPECT_EQ(f.count({b.x, b.y}), 0u);
    f.insert({b.x, b.y});
    r.insert({a.x, a.y});
    EXPECT_EQ(f, r) << a.x << "," << a.y << " - " << b.x << "," << b.y;
  }
}

// Horizontal and vertical lines of a one-pixel pen, either way, within the bitmap and leaving it
// on any side, cover the pixels of the one-pixel line, as slanted ones do.
TEST_F(GdiTest, StraightLinesCoverThePixelsOfTheOnePixelLine) {
  constexpr int kSize = 6;
  HDC dc = NewCanvas(kSize, kSize);
  for (bool vertical : {false, true})
    for (int across : {-1, 0, 2, kSize - 1, kSize})
      for (int from = -2; from <= kSize + 1; ++from)
        for (int to = -2; to <= kSize + 1; ++to) {
          const POINT a = vertical ? POINT{across, from} : POINT{from, across};
          const POINT b = vertical ? POINT{across, to} : POINT{to, across};
          Paint(dc, RECT{0, 0, kSize, kSize}, kWhite);
          const POINT line[] = {a, b};
          ASSERT_TRUE(Polyline(dc, line, 2));
          PixelSet traced;
          ce::gdi::TraceLine(a, b, [&](int x, int y) {
            if (x >= 0 && y >= 0 && x < kSize && y < kSize) traced.insert({x, y});
          });
          EXPECT_EQ(PixelsOf(dc, kSize, kSize, kBlack), traced)
              << a.x << "," << a.y << " - " << b.x << "," << b.y;
        }
}

struct WideLineCase {
  int width;
  std::vector<POINT> points;
  std::vector<std::string> picture;  // of the 10 x 6 bitmap
};

void PrintTo(const WideLineCase& c, std::ostream* os) {
  *os << "width " << c.width << " ";
  PrintPoints(c.points, os);
}

class WideLineTest : public GdiTest, public ::testing::WithParamInterface<WideLineCase> {};

// A wide pen has round ends on both points, its nib stamped on each (a one-pixel pen, width 0
// as well, leaves the end point out). Between them a horizontal or vertical line sweeps the
// nib, and a slanted one covers the pen's band: 2 w pixels a row at 45 degrees, the same pixels
// for a path and its reverse. The nib of a 3-pixel pen is a cross, from 4 pixels on the corners
// of its square are cut. The slanted lines' pixels are the platform's.
TEST_P(WideLineTest, NibAtTheEndsBandBetween) {
  const WideLineCase& c = GetParam();
  HDC dc = NewCanvas(10, 6);
  SelectObject(dc, CreatePen(PS_SOLID, c.width, kBlack));
  Polyline(dc, c.points.data(), static_cast<int>(c.points.size()));
  EXPECT_EQ(Picture(dc, {0, 0, 10, 6}), c.picture);
  if (c.width < 2) return;
  // The same path drawn backwards.
  HDC back = NewCanvas(10, 6);
  SelectObject(back, CreatePen(PS_SOLID, c.width, kBlack));
  const std::vector<POINT> reversed(c.points.rbegin(), c.points.rend());
  Polyline(back, reversed.data(), static_cast<int>(reversed.size()));
  EXPECT_EQ(Picture(back, {0, 0, 10, 6}), c.picture) << "backwards";
}

INSTANTIATE_TEST_SUITE_P(
    Pens, WideLineTest,
    ::testing::Values(WideLineCase{0,
                                   {{2, 3}, {7, 3}},
                                   {
                                       "..........",
                                       "..........",
                                       "..........",
                                       "..#####...",
                                       "..........",
                                       "..........",
                                   }},
                      WideLineCase{3,
                                   {{2, 3}, {7, 3}},
                                   {
                                       "..........",
                                       "..........",
                                       "..######..",
                                       ".########.",
                                       "..######..",
                                       "..........",
                                   }},
                      WideLineCase{2,
                                   {{2, 3}, {7, 3}},
                                   {
                                       "..........",
                                       "..........",
                                       ".#######..",
                                       ".#######..",
                                       "..........",
                                       "..........",
                                   }},
                      WideLineCase{2,
                                   {{4, 1}, {4, 4}, {8, 4}} /* a turn of the trail */,
                                   {
                                       "...##.....",
                                       "...##.....",
                                       "...##.....",
                                       "...######.",
                                       "...######.",
                                       "..........",
                                   }},
                      WideLineCase{2,
                                   {{1, 1}, {5, 5}} /* 45 degrees */,
                                   {
                                       "##........",
                                       "###.......",
                                       "####......",
                                       ".####.....",
                                       "..####....",
                                       "...###....",
                                   }},
                      WideLineCase{2,
                                   {{1, 1}, {8, 4}},
                                   {
                                       "##........",
                                       "#####.....",
                                       ".######...",
                                       "....#####.",
                                       "......###.",
                                       "..........",
                                   }},
                      WideLineCase{2,
                                   {{1, 4}, {8, 1}} /* rising */,
                                   {
                                       ".......##.",
                                       "......###.",
                                       "....#####.",
                                       "#######...",
                                       "#####.....",
                                       "..........",
                                   }},
                      WideLineCase{2,
                                   {{1, 1}, {4, 4}, {8, 1}} /* a turn */,
                                   {
                                       "##.....##.",
                                       "###...###.",
                                       "####.####.",
                                       ".#######..",
                                       "..#####...",
                                       "..........",
                                   }},
                      WideLineCase{3,
                                   {{-4, -2}, {14, 8}} /* across the bitmap */,
                                   {
                                       "#####.....",
                                       "######....",
                                       ".#######..",
                                       "...#######",
                                       "....######",
                                       "......####",
                                   }},
                      WideLineCase{3,
                                   {{2, 1}, {7, 4}},
                                   {
                                       "..###.....",
                                       ".######...",
                                       ".#######..",
                                       "...#####..",
                                       ".....####.",
                                       ".......#..",
                                   }},
                      WideLineCase{3,
                                   {{1, 4}, {8, 2}},
                                   {
                                       "..........",
                                       "........#.",
                                       ".....#####",
                                       ".########.",
                                       "#########.",
                                       ".#####....",
                                   }},
                      WideLineCase{4,
                                   {{3, 3}, {6, 3}} /* a round nib */,
                                   {
                                       "..........",
                                       "..#####...",
                                       ".#######..",
                                       ".#######..",
                                       "..#####...",
                                       "..........",
                                   }}));

TEST_F(GdiTest, NullPenDrawsNoLine) {
  HDC dc = NewCanvas(6, 6);
  SelectObject(dc, GetStockObject(NULL_PEN));
  const POINT line[] = {{0, 2}, {6, 2}};
  EXPECT_TRUE(Polyline(dc, line, 2));
  EXPECT_TRUE(PixelsOf(dc, 6, 6, kBlack).empty());
}

TEST_F(GdiTest, PolylineNeedsTwoPointsAndAContext) {
  HDC dc = NewCanvas(4, 4);
  const POINT points[] = {{0, 0}, {3, 0}};
  EXPECT_FALSE(Polyline(dc, points, 1));
  EXPECT_FALSE(Polyline(dc, nullptr, 2));
  EXPECT_FALSE(Polyline(nullptr, points, 2));
  EXPECT_TRUE(PixelsOf(dc, 4, 4, kBlack).empty());
}

}  // namespace
}  // namespace gdi_test
