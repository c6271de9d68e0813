// DrawTextW and the text state of a device context: placement, clipping, wrapping, backgrounds.
#include <set>

#include "text_fixture.h"

namespace text_test {
namespace {

constexpr int kW = 120, kH = 60;

// The page header as the dialogs paint it: bold dark-blue title on a white 24-pixel strip.
class PageHeaderTest : public TextTest {
 protected:
  void SetUp() override {
    dc = NewCanvas(240, 24, kWhite);
    font = CreateFontIndirectW(&lf);
    old = SelectObject(dc, font);
    SetTextColor(dc, kDarkBlue);
  }
  void TearDown() override {
    SelectObject(dc, old);
    DeleteObject(font);
  }
  int Draw(const wchar_t* text, RECT rect) {
    return DrawTextW(dc, text, -1, &rect, DT_SINGLELINE | DT_VCENTER);
  }

  LOGFONTW lf = HeaderLogFont();
  HDC dc = nullptr;
  HFONT font = nullptr;
  HGDIOBJ old = nullptr;
};

TEST_F(PageHeaderTest, TheTitleIsCentredVerticallyEightPixelsIn) {
  // A 13-pixel line in a 24-pixel strip: the room left split rounded up, so its cell spans
  // rows 6 to 18.
  EXPECT_EQ(Draw(L"Options", RECT{8, 0, 232, 24}), 6 + 13);
  const RECT ink = InkBox(dc, 240, 24, kDarkBlue);
  ASSERT_FALSE(Empty(ink));
  EXPECT_GE(ink.left, 8);
  EXPECT_LE(ink.left, 9);
  EXPECT_GE(ink.top, 6);
  EXPECT_LE(ink.bottom, 19);
  EXPECT_LT(ink.bottom, 23);  // clear of the rule on the last row
  // The same pixels as the line drawn from the top of a rectangle starting at row 6.
  HDC top = NewCanvas(240, 24, kWhite);
  SelectObject(top, font);
  SetTextColor(top, kDarkBlue);
  RECT rect{8, 6, 232, 24};
  DrawTextW(top, L"Options", -1, &rect, DT_SINGLELINE);
  EXPECT_EQ(ce::gdi::CopyPixels(dc)->pixels, ce::gdi::CopyPixels(top)->pixels);
  SelectObject(top, old);
}

TEST_F(PageHeaderTest, ALongTitleIsCutAtTheRightMarginOnOneLine) {
  const wchar_t* title = L"Options of the game that go on for much longer than the strip";
  ASSERT_GT(Width(title, font), 224);
  Draw(title, RECT{8, 0, 232, 24});
  const RECT ink = InkBox(dc, 240, 24, kDarkBlue);
  EXPECT_LE(ink.right, 232);
  EXPECT_GE(ink.right, 226);  // drawn right up to the margin
  EXPECT_LE(ink.bottom, 19);  // never a second line

  // Without clipping the line runs on past the margin.
  RECT rect{8, 0, 232, 24};
  DrawTextW(dc, title, -1, &rect, DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
  EXPECT_GT(InkBox(dc, 240, 24, kDarkBlue).right, 232);
}

TEST_F(TextTest, VerticalPlacementOfASingleLine) {
  // A 13-pixel line in a 25-pixel rectangle at row 10.
  struct Case {
    UINT format;
    int top, returned;
  };
  // Centring wins over the bottom.
  for (const Case& c : {Case{0, 10, 13}, Case{DT_VCENTER, 16, 19}, Case{DT_BOTTOM, 22, 25},
                        Case{DT_VCENTER | DT_BOTTOM, 16, 19}}) {
    SCOPED_TRACE(c.format);
    HDC dc = NewCanvas(kW, kH);
    RECT rect{0, 10, kW, 35};
    EXPECT_EQ(DrawTextW(dc, L"Wj", -1, &rect, DT_SINGLELINE | c.format), c.returned);
    EXPECT_EQ(ce::gdi::CopyPixels(dc)->pixels,
              Drawn(kW, kH, L"Wj", RECT{0, c.top, kW, kH}, DT_SINGLELINE));
  }
}

TEST_F(TextTest, HorizontalPlacementOfEachLine) {
  const int w = Width(L"abc");
  struct Case {
    UINT format;
    int left;
  };
  for (const Case& c : {Case{DT_LEFT, 10}, Case{DT_CENTER, 10 + (100 - w) / 2},
                        Case{DT_RIGHT, 110 - w}}) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(Drawn(kW, kH, L"abc", RECT{10, 0, 110, kH}, c.format),
              Drawn(kW, kH, L"abc", RECT{c.left, 0, kW, kH}, DT_LEFT));
  }
  // Each line of several is placed on its own.
  HDC both = NewCanvas(kW, kH), each = NewCanvas(kW, kH);
  RECT rect{0, 0, 100, kH};
  DrawTextW(both, L"abcdef\nabc", -1, &rect, DT_RIGHT);
  DrawTextW(each, L"abcdef", -1, &rect, DT_RIGHT);
  rect.top = 13;
  DrawTextW(each, L"abc", -1, &rect, DT_RIGHT);
  EXPECT_EQ(ce::gdi::CopyPixels(both)->pixels, ce::gdi::CopyPixels(each)->pixels);
}

TEST_F(TextTest, WordBreaksAndLineFeedsStackLinesFromTheTop) {
  const int width = Width(L"one two");
  // Wrapping at a word boundary draws what the line feed draws.
  RECT rect{0, 0, width - 1, kH};
  HDC dc = NewCanvas(kW, kH);
  EXPECT_EQ(DrawTextW(dc, L"one two three", -1, &rect, DT_WORDBREAK), 3 * 13);
  EXPECT_EQ(ce::gdi::CopyPixels(dc)->pixels,
            Drawn(kW, kH, L"one\ntwo\nthree", RECT{0, 0, width - 1, kH}, 0));
  // Without DT_WORDBREAK only line feeds break, and the rest is clipped at the right.
  EXPECT_EQ(Drawn(kW, kH, L"one two three", RECT{0, 0, width - 1, kH}, 0),
            Drawn(kW, kH, L"one two three", RECT{0, 0, width - 1, kH}, DT_SINGLELINE));
  // With DT_SINGLELINE a line feed breaks nothing.
  dc = NewCanvas(kW, kH);
  rect = RECT{0, 0, kW, kH};
  EXPECT_EQ(DrawTextW(dc, L"one\ntwo", -1, &rect, DT_SINGLELINE), 13);
  EXPECT_LE(InkBox(dc, kW, kH, kBlack).bottom, 13);
}

TEST_F(TextTest, LinesBelowTheRectangleAreClippedAway) {
  HDC dc = NewCanvas(kW, kH);
  RECT rect{0, 0, kW, 20};
  // The third line would start below the bottom: it is neither drawn nor counted.
  EXPECT_EQ(DrawTextW(dc, L"one\ntwo\nthree", -1, &rect, 0), 26);
  EXPECT_LE(InkBox(dc, kW, kH, kBlack).bottom, 20);
  // Not clipped, every line is drawn.
  EXPECT_EQ(DrawTextW(dc, L"one\ntwo\nthree", -1, &rect, DT_NOCLIP), 39);
  EXPECT_GT(InkBox(dc, kW, kH, kBlack).bottom, 26);
}

TEST_F(TextTest, CalcRectMeasuresWithoutDrawing) {
  HDC dc = NewCanvas(kW, kH);
  RECT rect{5, 7, 200, 300};
  EXPECT_EQ(DrawTextW(dc, L"one two three\nfour", -1, &rect, DT_CALCRECT), 26);
  EXPECT_EQ(rect.left, 5);
  EXPECT_EQ(rect.top, 7);
  EXPECT_EQ(rect.right, 5 + Width(L"one two three"));
  EXPECT_EQ(rect.bottom, 7 + 26);
  // Wrapped, the widest line with its spaces sets the width; a word wider than the rectangle
  // widens it, without its spaces.
  rect = RECT{0, 0, Width(L"one two "), 300};
  EXPECT_EQ(DrawTextW(dc, L"one two three", -1, &rect, DT_CALCRECT | DT_WORDBREAK), 26);
  EXPECT_EQ(rect.right, Width(L"one two "));
  rect = RECT{0, 0, 10, 300};
  DrawTextW(dc, L"a wonderful b", -1, &rect, DT_CALCRECT | DT_WORDBREAK);
  EXPECT_EQ(rect.right, Width(L"wonderful"));
  EXPECT_EQ(rect.bottom, 39);
  EXPECT_TRUE(Empty(InkBox(dc, kW, kH, kBlack)));
}

TEST_F(TextTest, CountLimitsTheCharactersDrawn) {
  HDC dc = NewCanvas(kW, kH);
  RECT rect{0, 0, kW, kH};
  DrawTextW(dc, L"Options", 3, &rect, DT_SINGLELINE);
  EXPECT_EQ(ce::gdi::CopyPixels(dc)->pixels, Drawn(kW, kH, L"Opt", rect, DT_SINGLELINE));
  // No characters counted: nothing measured, a line's height returned.
  RECT measured = rect;
  EXPECT_EQ(DrawTextW(dc, L"Opt", 0, &measured, DT_SINGLELINE | DT_CALCRECT), 13);
  EXPECT_EQ(measured.right, rect.right);
  EXPECT_EQ(measured.bottom, rect.bottom);
  EXPECT_EQ(DrawTextW(dc, L"Opt", -2, &rect, DT_SINGLELINE), 0);
  EXPECT_EQ(DrawTextW(dc, nullptr, -1, &rect, DT_SINGLELINE), 0);
  EXPECT_EQ(DrawTextW(dc, L"Opt", -1, nullptr, DT_SINGLELINE), 0);
  EXPECT_EQ(DrawTextW(nullptr, L"Opt", -1, &rect, DT_SINGLELINE), 0);
}

TEST_F(TextTest, AnAmpersandUnderlinesTheNextCharacterUnlessNoPrefix) {
  const RECT rect{0, 0, kW, kH};
  EXPECT_EQ(Drawn(kW, kH, L"a&&b", rect, DT_SINGLELINE),
            Drawn(kW, kH, L"a&b", rect, DT_SINGLELINE | DT_NOPREFIX));
  // A final "&" shows as itself.
  EXPECT_EQ(Drawn(kW, kH, L"ab&", rect, DT_SINGLELINE),
            Drawn(kW, kH, L"ab&", rect, DT_SINGLELINE | DT_NOPREFIX));
  // "&x" draws x and a line under it, below the baseline.
  HDC dc = NewCanvas(kW, kH);
  RECT r = rect;
  DrawTextW(dc, L"&x", -1, &r, DT_SINGLELINE);
  const std::vector<uint32_t> plain = Drawn(kW, kH, L"x", rect, DT_SINGLELINE);
  const std::vector<uint32_t> marked = ce::gdi::CopyPixels(dc)->pixels;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const size_t i = static_cast<size_t>(y) * kW + x;
      if (marked[i] != plain[i]) {
        EXPECT_GE(y, 11) << x << "," << y;  // the baseline is row 11
      }
    }
  EXPECT_NE(marked, plain);
  EXPECT_EQ(InkBox(dc, kW, kH, kBlack).right, Width(L"x"));
}

TEST_F(TextTest, ADeviceContextStartsWithBlackTextOnAnOpaqueWhiteBackground) {
  HDC dc = NewCanvas(kW, kH);
  EXPECT_EQ(SetTextColor(dc, kRed), kBlack);
  EXPECT_EQ(SetTextColor(dc, kBlack), kRed);
  EXPECT_EQ(SetBkColor(dc, kGreen), kWhite);
  EXPECT_EQ(SetBkColor(dc, kWhite), kGreen);
  EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
  EXPECT_EQ(SetBkMode(dc, 3), 0);  // no such mode: nothing changes
  EXPECT_EQ(SetBkMode(dc, OPAQUE), TRANSPARENT);
  EXPECT_EQ(SetTextColor(nullptr, kRed), CLR_INVALID);
  EXPECT_EQ(SetBkColor(nullptr, kRed), CLR_INVALID);
  EXPECT_EQ(SetBkMode(nullptr, OPAQUE), 0);
}

TEST_F(TextTest, TheBackgroundFillsEachLinesCellOnlyWhenOpaque) {
  struct Case {
    int mode;
    COLORREF background;
    COLORREF cell;  // what the cell around the glyphs shows
  };
  for (const Case& c : {Case{OPAQUE, kWhite, kWhite}, Case{OPAQUE, kGreen, kGreen},
                        Case{TRANSPARENT, kGreen, kRed}}) {
    SCOPED_TRACE(c.mode);
    HDC dc = NewCanvas(kW, kH, kRed);
    SetBkMode(dc, c.mode);
    SetBkColor(dc, c.background);
    SetTextColor(dc, kBlack);
    RECT rect{10, 10, 110, 50};
    // Two lines: the second line's cell is narrower than the first's.
    DrawTextW(dc, L"iiiiiiii\ni", -1, &rect, 0);
    EXPECT_EQ(ColorAt(dc, 10, 10), c.cell);                      // the first line's corner
    EXPECT_EQ(ColorAt(dc, 10 + Width(L"iiiiiiii") - 1, 22), c.cell);
    EXPECT_EQ(ColorAt(dc, 10 + Width(L"iiiiiiii"), 10), kRed);  // right of the cell
    EXPECT_EQ(ColorAt(dc, 10 + Width(L"i"), 24), kRed);          // right of the second cell
    EXPECT_EQ(ColorAt(dc, 10, 36), kRed);                        // below the text
    EXPECT_FALSE(Empty(InkBox(dc, kW, kH, kBlack)));
  }
}

// From 17 pixels per em glyphs are smoothed: their edges take the platform's steps between the
// text's colour and the background, lighter and darker apart; below, they are black and white.
TEST_F(TextTest, LargeSizesAreSmoothedByThePlatformsSteps) {
  const std::set<uint32_t> darker = {255, 240, 233, 225, 217, 208, 199, 189, 178,
                                     167, 154, 140, 124, 104, 77,  0};
  const std::set<uint32_t> lighter = {0,   104, 124, 140, 154, 167, 178, 189,
                                      199, 208, 217, 225, 233, 240, 248, 255};
  struct Case {
    LONG height;
    COLORREF ink, paper;
    const std::set<uint32_t>* steps;
    bool grey;
  };
  const std::set<uint32_t> blackAndWhite = {0, 255};
  for (const Case& c : {Case{-16, kBlack, kWhite, &blackAndWhite, false},
                        Case{-20, kBlack, kWhite, &darker, true},
                        Case{-20, kWhite, kBlack, &lighter, true}}) {
    SCOPED_TRACE(c.height);
    LOGFONTW lf{};
    lf.lfHeight = c.height;
    HFONT font = CreateFontIndirectW(&lf);
    HDC dc = NewCanvas(kW, kH, c.paper);
    SelectObject(dc, font);
    SetTextColor(dc, c.ink);
    SetBkMode(dc, TRANSPARENT);
    RECT rect{0, 0, kW, kH};
    DrawTextW(dc, L"Oval &", -1, &rect, DT_SINGLELINE | DT_NOPREFIX);
    bool grey = false;
    const std::vector<uint32_t> pixels = ce::gdi::CopyPixels(dc)->pixels;
    for (uint32_t p : pixels) {
      const uint32_t red = (p >> 16) & 0xFF;
      EXPECT_TRUE(c.steps->count(red)) << red;
      EXPECT_EQ(p & 0xFFFFFF, red * 0x010101u);  // grey: every channel the same
      grey = grey || (red != 0 && red != 255);
    }
    EXPECT_EQ(grey, c.grey);
    DeleteDC(dc);
    DeleteObject(font);
  }
}

}  // namespace
}  // namespace text_test
