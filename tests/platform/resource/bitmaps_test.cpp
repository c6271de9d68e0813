#include <climits>
#include <map>

#include "gdi/inspect.h"
#include "resource/dib.h"
#include "resource_fixture.h"

namespace resource_test {
namespace {

using ce::resource::DecodeBitmap;

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF,
                   kBlack = 0x000000, kMagenta = 0xFF00FF;

// Every bitmap of the program, and whether its top-left pixel is the magenta colour key.
struct BitmapCase {
  int id;
  int width, height;
  bool keyed;
} const kBitmaps[] = {
    {102, 96, 24, true},  {103, 9, 160, true},    {104, 220, 2, false}, {105, 228, 84, true},
    {106, 61, 20, false}, {108, 61, 20, false},   {109, 61, 20, false}, {110, 57, 20, false},
    {111, 116, 35, true}, {113, 128, 128, false}, {114, 182, 18, true},
};

TEST_F(ResourceTest, EveryBitmapLoadsAtItsSize) {
  const int before = ce::gdi::LiveObjectCount();
  for (const BitmapCase& b : kBitmaps) {
    HBITMAP bitmap = LoadBitmapW(instance, MAKEINTRESOURCEW(b.id));
    ASSERT_NE(bitmap, nullptr) << b.id;
    BITMAP info{};
    ASSERT_EQ(GetObjectW(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, b.width) << b.id;
    EXPECT_EQ(info.bmHeight, b.height) << b.id;
    if (b.keyed) {
      EXPECT_EQ(ce::gdi::PixelAt(bitmap, 0, 0), kMagenta) << b.id;
    }
    EXPECT_TRUE(DeleteObject(bitmap));
  }
  EXPECT_EQ(ce::gdi::LiveObjectCount(), before);
}

TEST_F(ResourceTest, EachLoadIsANewBitmap) {
  HBITMAP first = LoadBitmapW(instance, MAKEINTRESOURCEW(103));
  HBITMAP second = LoadBitmapW(instance, MAKEINTRESOURCEW(103));
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, second);
  EXPECT_TRUE(DeleteObject(first));
  EXPECT_EQ(ce::gdi::PixelAt(second, 0, 0), kMagenta);
  EXPECT_TRUE(DeleteObject(second));
}

TEST_F(ResourceTest, MissingBitmapsLoadAsNull) {
  EXPECT_EQ(LoadBitmapW(instance, MAKEINTRESOURCEW(107)), nullptr);
  EXPECT_EQ(LoadBitmapW(instance, MAKEINTRESOURCEW(112)), nullptr);  // a dialog, not a bitmap
  EXPECT_EQ(LoadBitmapW(instance, L"LOGO"), nullptr);
  EXPECT_EQ(LoadBitmapW(nullptr, MAKEINTRESOURCEW(103)), nullptr);
}

// A BITMAPINFOHEADER with its colour table, then the rows as given.
Bytes Dib(int width, int height, int bits, const std::vector<uint32_t>& palette, const Bytes& rows,
          uint32_t colorsUsed = 0, unsigned planes = 1, uint32_t compression = 0) {
  ByteWriter w;
  w.U32(40).U32(static_cast<uint32_t>(width)).U32(static_cast<uint32_t>(height));
  w.U16(planes).U16(static_cast<unsigned>(bits)).U32(compression);
  w.U32(static_cast<uint32_t>(rows.size())).U32(2835).U32(2835).U32(colorsUsed).U32(0);
  for (uint32_t color : palette) w.U32(color);
  return w.Append(rows).bytes;
}

Bytes Raw(std::initializer_list<unsigned> values) {
  ByteWriter w;
  for (unsigned v : values) w.U8(v);
  return w.bytes;
}

// Rows top-down, one letter a pixel: r g b w k m.
std::vector<std::string> Picture(const ce::resource::DibImage& image) {
  static const std::map<uint32_t, char> kLetters{{kRed, 'r'},   {kGreen, 'g'}, {kBlue, 'b'},
                                                 {kWhite, 'w'}, {kBlack, 'k'}, {kMagenta, 'm'}};
  std::vector<std::string> rows;
  for (int y = 0; y < image.height; ++y) {
    std::string row;
    for (int x = 0; x < image.width; ++x) {
      auto it = kLetters.find(image.pixels[static_cast<size_t>(y * image.width + x)]);
      row += it == kLetters.end() ? '?' : it->second;
    }
    rows.push_back(row);
  }
  return rows;
}

TEST(Dib, EveryPixelFormatDecodes) {
  struct Case {
    const char* what;
    Bytes dib;
    std::vector<std::string> picture;
  } const cases[] = {
      {"1 bit, bottom-up, rows padded",
       Dib(10, 2, 1, {kRed, kBlue}, Raw({0xA0, 0xC0, 0, 0, 0xFF, 0x00, 0, 0})),
       {"bbbbbbbbrr", "brbrrrrrbb"}},
      {"4 bits, a short colour table",
       Dib(3, 1, 4, {kBlack, kRed, kGreen, kBlue}, Raw({0x12, 0x30, 0, 0}), 4),
       {"rgb"}},
      {"8 bits, an index past the table is black",
       Dib(2, 2, 8, {kRed, kGreen, kBlue}, Raw({0, 1, 0, 0, 2, 7, 0, 0}), 3),
       {"bk", "rg"}},
      {"24 bits, bottom-up, rows padded",
       Dib(3, 2, 24, {}, Raw({0,   0,   255, 0, 255, 0, 255, 0, 0,   0, 0, 0,
                              255, 255, 255, 0, 0,   0, 255, 0, 255, 0, 0, 0})),
       {"wkm", "rgb"}},
      {"32 bits, top-down, fourth byte ignored",
       Dib(2, -2, 32, {}, Raw({0, 0, 255, 0, 0, 255, 0, 0x80, 255, 0, 0, 0, 255, 255, 255, 0})),
       {"rg", "bw"}},
      {"24 bits with a colour table to skip",
       Dib(1, 1, 24, {kRed, kRed}, Raw({255, 0, 255, 0}), 2),
       {"m"}},
  };
  for (const auto& c : cases) {
    auto image = DecodeBitmap(c.dib);
    ASSERT_TRUE(image.has_value()) << c.what;
    EXPECT_EQ(Picture(*image), c.picture) << c.what;
  }
}

TEST(Dib, MalformedBitmapsAreRefused) {
  const Bytes pixel = Raw({1, 2, 3, 0});
  Bytes headerCut = Dib(1, 1, 24, {}, pixel);
  headerCut.resize(20);
  Bytes coreHeader = Dib(1, 1, 24, {}, pixel);
  coreHeader[0] = std::byte{12};
  Bytes pixelsCut = Dib(3, 2, 24, {}, Bytes(24));
  pixelsCut.pop_back();
  struct Case {
    const char* what;
    Bytes dib;
  } const cases[] = {
      {"header cut short", headerCut},
      {"a core header", coreHeader},
      {"two planes", Dib(1, 1, 24, {}, pixel, 0, 2)},
      {"run-length compressed", Dib(1, 1, 8, {kRed}, pixel, 1, 1, 1)},
      {"16 bits", Dib(1, 1, 16, {}, pixel)},
      {"width 0", Dib(0, 1, 24, {}, pixel)},
      {"negative width", Dib(-1, 1, 24, {}, pixel)},
      {"height 0", Dib(1, 0, 24, {}, pixel)},
      {"height of INT_MIN", Dib(1, INT_MIN, 24, {}, pixel)},
      {"more colours than 8 bits index", Dib(1, 1, 8, std::vector<uint32_t>(257), pixel, 257)},
      {"colour table cut short", Dib(1, 1, 8, std::vector<uint32_t>(10), {})},
      {"pixels cut short", pixelsCut},
      {"huge width, few bytes", Dib(INT_MAX, 1, 1, {kRed, kBlue}, pixel)},
      {"huge height, few bytes", Dib(1, INT_MAX, 32, {}, pixel)},
  };
  for (const auto& c : cases) EXPECT_FALSE(DecodeBitmap(c.dib).has_value()) << c.what;
}

TEST_F(ResourceTest, BadBitmapResourceLoadsAsNullAndLeavesNothing) {
  HINSTANCE module = Register(ResBuilder()
                                  .Add(ce::resource::kTypeBitmap, 1, Dib(1, 1, 16, {}, Bytes(4)))
                                  .Add(ce::resource::kTypeBitmap, 2, Bytes(3)));
  ASSERT_NE(module, nullptr);
  const int before = ce::gdi::LiveObjectCount();
  EXPECT_EQ(LoadBitmapW(module, MAKEINTRESOURCEW(1)), nullptr);
  EXPECT_EQ(LoadBitmapW(module, MAKEINTRESOURCEW(2)), nullptr);
  EXPECT_EQ(ce::gdi::LiveObjectCount(), before);
}

}  // namespace
}  // namespace resource_test
