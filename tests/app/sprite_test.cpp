// Sprites and the bitmap helpers, on a memory picture of a plain device.
#include <gtest/gtest.h>
#include <windows.h>

#include "app/app.h"
#include "device/device.h"
#include "device/headless/headless_backend.h"
#include "gdi/inspect.h"
#include "resource/program_module.h"
#include "resources/resource.h"
#include "title/sprite.h"
#include "user/window_manager.h"

namespace {

class Sprites : public ::testing::Test {
 protected:
  Sprites() : device_(std::make_unique<ce::HeadlessBackend>()) {
    appInstance = ce::resource::RegisterProgramModule();
    ce::user::WindowSpec request;
    request.className = L"test";
    request.rect = RECT{0, 0, 400, 400};
    window_ = device_.Windows().Create(request);
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateCompatibleBitmap(dc_, 400, 400);
    SelectObject(dc_, bitmap_);
  }
  ~Sprites() override {
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  uint32_t Pixel(int x, int y) { return *ce::gdi::PixelAt(dc_, x, y); }
  const ce::user::Region& Update() { return window_->update; }
  // A bitmap whose row y is all of colour (y, y, y).
  HBITMAP Rows(int width, int height) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP b = CreateCompatibleBitmap(dc, width, height);
    HGDIOBJ old = SelectObject(dc, b);
    for (int y = 0; y < height; ++y) {
      RECT r{0, y, width, y + 1};
      HBRUSH brush = CreateSolidBrush(RGB(y, y, y));
      FillRect(dc, &r, brush);
      DeleteObject(brush);
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    return b;
  }

  ce::Device device_;
  ce::user::Window* window_;
  HDC dc_;
  HBITMAP bitmap_;
};

TEST_F(Sprites, TilingCoversOneMoreTileThanFitsFromTheTopLeftCorner) {
  HBITMAP tile = LoadBitmapW(appInstance, MAKEINTRESOURCEW(IDB_TILE));
  auto tilePixels = ce::gdi::CopyPixels(tile);
  DeleteObject(tile);
  struct Case {
    RECT rect;
    int columns, rows;
  };
  for (const Case& c : {Case{{0, 0, 240, 294}, 2, 3}, Case{{0, 0, 256, 100}, 3, 1},
                        Case{{10, 20, 30, 40}, 1, 1}}) {
    PatBlt(dc_, 0, 0, 400, 400, BLACKNESS);
    ASSERT_EQ(TileBitmap(dc_, c.rect.left, c.rect.top, c.rect.right, c.rect.bottom, IDB_TILE), 1);
    int right = c.rect.left + c.columns * 128, bottom = c.rect.top + c.rows * 128;
    for (int y = 0; y < 400; y += 7)
      for (int x = 0; x < 400; x += 7) {
        bool covered = x >= c.rect.left && x < right && y >= c.rect.top && y < bottom;
        uint32_t want =
            covered ? tilePixels->At((x - c.rect.left) % 128, (y - c.rect.top) % 128) : 0u;
        ASSERT_EQ(Pixel(x, y), want) << "at " << x << ", " << y << " tiling to " << c.rect.right;
      }
  }
  EXPECT_EQ(TileBitmap(dc_, 0, 0, 10, 10, 999), 0);
}

TEST_F(Sprites, AHiddenSpriteDrawsNothingYetInvalidatesItsRectangle) {
  Sprite s;
  InitSprite(&s);
  s.window = window_->handle;
  s.dc = dc_;
  s.resourceId = IDB_LOGO;
  ASSERT_EQ(LoadSprite(appInstance, &s), 1);
  EXPECT_EQ(s.width, 228);
  EXPECT_EQ(s.height, 84);
  s.x = 10;
  s.y = 20;
  s.visible = 0;
  DrawSprite(s, COLOR_KEY);
  for (int y = 0; y < 120; y += 3)
    for (int x = 0; x < 250; x += 3) ASSERT_EQ(Pixel(x, y), 0u);
  EXPECT_EQ(Update().Bounds().left, 10);
  EXPECT_EQ(Update().Bounds().bottom, 104);
  FreeSprite(&s);
}

TEST_F(Sprites, AnUnloadedSpriteNeitherDrawsNorInvalidates) {
  Sprite s;
  InitSprite(&s);
  s.window = window_->handle;
  s.dc = dc_;
  s.resourceId = 999;
  EXPECT_EQ(LoadSprite(appInstance, &s), 0);
  EXPECT_EQ(s.bitmap, nullptr);
  DrawSprite(s, COLOR_KEY);
  EXPECT_TRUE(Update().Empty());
}

TEST_F(Sprites, TheSecondOfTwoFramesComesFromTheLowerHalfAndTheWholeHeightIsInvalidated) {
  Sprite s;
  InitSprite(&s);
  s.window = window_->handle;
  s.dc = dc_;
  s.bitmap = Rows(8, 40);
  s.width = 8;
  s.height = 40;
  s.frameCount = 2;
  s.frame = 2;
  s.x = 5;
  s.y = 50;
  DrawSprite(s, COLOR_KEY);
  for (int row = 0; row < 20; ++row) EXPECT_EQ(Pixel(6, 50 + row), ce::gdi::PixelAt(s.bitmap, 0, 20 + row));
  EXPECT_EQ(Pixel(6, 70), 0u);
  EXPECT_EQ(Update().Bounds().top, 50);
  EXPECT_EQ(Update().Bounds().bottom, 90);
  FreeSprite(&s);
}

TEST_F(Sprites, FreeingClearsEverythingButTheResourceId) {
  Sprite s;
  InitSprite(&s);
  s.resourceId = IDB_TIME_FRAME;
  FreeSprite(&s);  // no bitmap: nothing changes
  EXPECT_EQ(s.frame, 1);
  EXPECT_EQ(s.visible, 1);
  ASSERT_EQ(LoadSprite(appInstance, &s), 1);
  size_t before = ce::gdi::LiveObjectCount();
  FreeSprite(&s);
  EXPECT_EQ(ce::gdi::LiveObjectCount(), before - 1);
  EXPECT_EQ(s.resourceId, IDB_TIME_FRAME);
  EXPECT_EQ(s.bitmap, nullptr);
  EXPECT_EQ(s.frame, 0);
  EXPECT_EQ(s.frameCount, 0);
  EXPECT_EQ(s.visible, 0);
  EXPECT_EQ(s.width, 0);
  EXPECT_EQ(s.height, 0);
}

}  // namespace
