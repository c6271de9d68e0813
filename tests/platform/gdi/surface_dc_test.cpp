// The device's own entry points: contexts on a surface owned elsewhere, and bitmaps from pixels.
#include <algorithm>
#include <vector>

#include "gdi/gdi_state.h"
#include "gdi/surface.h"
#include "gdi_fixture.h"

namespace gdi_test {
namespace {

using ce::gdi::LiveObjectCount;
using ce::gdi::ObjectKind;

class SurfaceDcTest : public GdiTest {
 protected:
  ce::gdi::GdiState& Gdi() { return device.Gdi(); }
  ce::gdi::Surface surface_{10, 8, 0xFFFFFF};

  std::vector<std::string> SurfacePicture() {
    HBITMAP copy = Gdi().CreateBitmapFromPixels(surface_.width, surface_.height,
                                                surface_.pixels.data());
    auto rows = Picture(copy, surface_.Bounds());
    DeleteObject(copy);
    return rows;
  }
};

// The context's (0, 0) lies at the origin; nothing outside the clip changes.
TEST_F(SurfaceDcTest, DrawsThroughOriginAndClip) {
  std::fill(surface_.pixels.begin(), surface_.pixels.end(), 0x0000FF);  // blue
  HDC dc = Gdi().CreateSurfaceDC(surface_, POINT{3, 2}, RECT{2, 1, 9, 7});
  ASSERT_NE(dc, nullptr);
  EXPECT_TRUE(PatBlt(dc, -5, -5, 20, 20, WHITENESS));  // whitens the clip rectangle alone
  SelectObject(dc, CreateSolidBrush(kRed));
  Rectangle(dc, -2, -2, 2, 2);  // its left column and top row lie outside the clip
  EXPECT_EQ(ColorAt(dc, 0, 0), kRed);  // read in the context's coordinates
  EXPECT_EQ(ColorAt(dc, 1, 1), kBlack);
  EXPECT_EQ(SurfacePicture(), (std::vector<std::string>{
                                  "bbbbbbbbbb",
                                  "bbrr#....b",
                                  "bbrr#....b",
                                  "bb###....b",
                                  "bb.......b",
                                  "bb.......b",
                                  "bb.......b",
                                  "bbbbbbbbbb",
                              }));
  EXPECT_TRUE(Gdi().ReleaseSurfaceDC(dc));
}

TEST_F(SurfaceDcTest, ClipIsCutToTheSurface) {
  HDC dc = Gdi().CreateSurfaceDC(surface_, POINT{0, 0}, RECT{-50, -50, 50, 50});
  EXPECT_TRUE(PatBlt(dc, -5, -5, 30, 30, BLACKNESS));
  EXPECT_EQ(surface_.pixels, std::vector<uint32_t>(80, 0));
  Gdi().ReleaseSurfaceDC(dc);
}

TEST_F(SurfaceDcTest, HasTheDefaultPenAndBrushAndNoBitmap) {
  HDC dc = Gdi().CreateSurfaceDC(surface_, POINT{0, 0}, surface_.Bounds());
  EXPECT_EQ(ce::gdi::SelectedObject(dc, ObjectKind::Pen), GetStockObject(BLACK_PEN));
  EXPECT_EQ(ce::gdi::SelectedObject(dc, ObjectKind::Brush), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(ce::gdi::SelectedObject(dc, ObjectKind::Bitmap), nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 2, 2);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(SelectObject(dc, bitmap), nullptr);
  EXPECT_TRUE(DeleteObject(bitmap));
  Gdi().ReleaseSurfaceDC(dc);
}

TEST_F(SurfaceDcTest, ReleasedOnlyByReleaseSurfaceDc) {
  HDC dc = Gdi().CreateSurfaceDC(surface_, POINT{0, 0}, surface_.Bounds());
  HDC memory = CreateCompatibleDC(dc);
  HPEN pen = CreatePen(PS_SOLID, 1, kRed);
  SelectObject(dc, pen);
  EXPECT_EQ(LiveObjectCount(ObjectKind::Dc), 2);

  EXPECT_FALSE(DeleteDC(dc));
  EXPECT_FALSE(Gdi().ReleaseSurfaceDC(memory));
  EXPECT_TRUE(Gdi().ReleaseSurfaceDC(dc));
  EXPECT_FALSE(Gdi().ReleaseSurfaceDC(dc));
  EXPECT_TRUE(DeleteObject(pen));  // no longer selected
  EXPECT_TRUE(DeleteDC(memory));
  EXPECT_EQ(LiveObjectCount(), 0);
}

TEST_F(SurfaceDcTest, IsASourceThroughItsOrigin) {
  surface_.pixels[static_cast<size_t>(3 * surface_.width + 4)] = 0xFF0000;  // red at (4, 3)
  HDC dc = Gdi().CreateSurfaceDC(surface_, POINT{2, 1}, surface_.Bounds());
  HDC memory = NewCanvas(3, 3);
  BitBlt(memory, 0, 0, 3, 3, dc, 1, 1, SRCCOPY);
  EXPECT_EQ(Picture(memory, {0, 0, 3, 3}), (std::vector<std::string>{"...", ".r.", "..."}));
  Gdi().ReleaseSurfaceDC(dc);
}

TEST_F(SurfaceDcTest, BitmapFromPixelsKeepsRowsTopDownAndIgnoresTheTopByte) {
  const uint32_t pixels[] = {0xFF0000, 0x00FF00, 0xAA0000FF,  // red, green, blue (top byte set)
                             0x000000, 0xFFFFFF, 0x123456};
  HBITMAP bitmap = Gdi().CreateBitmapFromPixels(3, 2, pixels);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(ColorAt(bitmap, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(ColorAt(bitmap, 1, 0), RGB(0, 255, 0));
  EXPECT_EQ(ColorAt(bitmap, 2, 0), RGB(0, 0, 255));
  EXPECT_EQ(ColorAt(bitmap, 2, 1), RGB(0x12, 0x34, 0x56));
  BITMAP info{};
  GetObjectW(bitmap, sizeof info, &info);
  EXPECT_EQ(info.bmWidth, 3);
  EXPECT_EQ(info.bmHeight, 2);
  EXPECT_EQ(LiveObjectCount(ObjectKind::Bitmap), 1);

  EXPECT_EQ(Gdi().CreateBitmapFromPixels(0, 2, pixels), nullptr);
  EXPECT_EQ(Gdi().CreateBitmapFromPixels(3, 2, nullptr), nullptr);
}

}  // namespace
}  // namespace gdi_test
