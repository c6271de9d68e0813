// Fonts as GDI objects: made, counted, selected into contexts, measured with, deleted.
#include "text_fixture.h"

namespace text_test {
namespace {

using ce::gdi::LiveObjectCount;
using ce::gdi::ObjectKind;
using ce::gdi::SelectedObject;

TEST_F(TextTest, EveryContextStartsWithTheStockSystemFont) {
  HGDIOBJ system = GetStockObject(SYSTEM_FONT);
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(ce::gdi::ObjectKindOf(system), ObjectKind::Font);
  EXPECT_TRUE(ce::gdi::IsStockObject(system));
  EXPECT_EQ(SelectedObject(CreateCompatibleDC(nullptr), ObjectKind::Font), system);
  EXPECT_EQ(LiveObjectCount(ObjectKind::Font), 0);  // stock objects are not counted
  EXPECT_TRUE(DeleteObject(system));                 // deleting a stock object does nothing
  EXPECT_EQ(GetStockObject(SYSTEM_FONT), system);
}

TEST_F(TextTest, FontsAreCountedSelectedAndFreed) {
  const LOGFONTW lf = HeaderLogFont();
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT first = CreateFontIndirectW(&lf), second = CreateFontIndirectW(&lf);
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(LiveObjectCount(ObjectKind::Font), 2);

  EXPECT_EQ(SelectObject(dc, first), GetStockObject(SYSTEM_FONT));
  EXPECT_EQ(SelectObject(dc, second), first);
  EXPECT_FALSE(DeleteObject(second));  // still selected
  EXPECT_TRUE(DeleteObject(first));
  EXPECT_EQ(SelectObject(dc, GetStockObject(SYSTEM_FONT)), second);
  EXPECT_TRUE(DeleteObject(second));
  EXPECT_EQ(LiveObjectCount(ObjectKind::Font), 0);
  EXPECT_FALSE(DeleteObject(second));  // already gone
  EXPECT_EQ(SelectObject(dc, second), nullptr);
  EXPECT_EQ(CreateFontIndirectW(nullptr), nullptr);

  // A context deleted with a font selected leaves the font alive, and then deletable.
  HFONT third = CreateFontIndirectW(&lf);
  SelectObject(dc, third);
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_EQ(LiveObjectCount(ObjectKind::Font), 1);
  EXPECT_TRUE(DeleteObject(third));
}

TEST_F(TextTest, TheSelectedFontMeasuresAndDrawsTheText) {
  const LOGFONTW lf = HeaderLogFont();
  HFONT bold = CreateFontIndirectW(&lf);
  HDC dc = CreateCompatibleDC(nullptr);
  SIZE regular{}, heavy{};
  EXPECT_TRUE(GetTextExtentPoint32W(dc, L"Options", 7, &regular));
  SelectObject(dc, bold);
  EXPECT_TRUE(GetTextExtentPoint32W(dc, L"Options", 7, &heavy));
  EXPECT_EQ(regular.cy, 13);
  EXPECT_EQ(heavy.cy, 13);
  EXPECT_GT(heavy.cx, regular.cx);
  EXPECT_GT(regular.cx, 7 * 3);

  SIZE part{}, none{1, 1};
  EXPECT_TRUE(GetTextExtentPoint32W(dc, L"Options", 3, &part));
  EXPECT_EQ(part.cx, Width(L"Opt", bold));
  EXPECT_TRUE(GetTextExtentPoint32W(dc, L"", 0, &none));
  EXPECT_EQ(none.cx, 0);
  EXPECT_EQ(none.cy, 0);  // no characters, no height
  EXPECT_FALSE(GetTextExtentPoint32W(dc, L"Options", -1, &part));
  EXPECT_FALSE(GetTextExtentPoint32W(nullptr, L"Options", 7, &part));

  const RECT rect{0, 0, 100, 20};
  EXPECT_NE(Drawn(100, 20, L"Options", rect, DT_SINGLELINE, bold),
            Drawn(100, 20, L"Options", rect, DT_SINGLELINE));
}

TEST_F(TextTest, UnderlineAndStrikeOutDrawLinesAcrossTheText) {
  LOGFONTW lf{};
  lf.lfHeight = -11;
  const RECT rect{0, 0, 100, 20};
  HFONT plainFont = CreateFontIndirectW(&lf);
  const std::vector<uint32_t> plain = Drawn(100, 20, L"ab", rect, DT_SINGLELINE, plainFont);
  struct Case {
    BYTE underline, strikeOut;
    int fromRow, toRow;  // the rows where the drawing differs from plain text
  };
  for (const Case& c : {Case{1, 0, 11, 13}, Case{0, 1, 2, 11}}) {
    lf.lfUnderline = c.underline;
    lf.lfStrikeOut = c.strikeOut;
    HFONT font = CreateFontIndirectW(&lf);
    const std::vector<uint32_t> lined = Drawn(100, 20, L"ab", rect, DT_SINGLELINE, font);
    EXPECT_NE(lined, plain);
    for (size_t i = 0; i < lined.size(); ++i) {
      if (lined[i] == plain[i]) continue;
      const int y = static_cast<int>(i / 100), x = static_cast<int>(i % 100);
      EXPECT_GE(y, c.fromRow);
      EXPECT_LT(y, c.toRow);
      EXPECT_LT(x, Width(L"ab"));
    }
  }
}

}  // namespace
}  // namespace text_test
