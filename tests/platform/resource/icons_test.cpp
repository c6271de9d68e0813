#include "resource/icon.h"
#include "resource_fixture.h"

namespace resource_test {
namespace {

const ce::resource::Icon* IconOf(HICON icon) {
  return ce::Device::Current().Modules().FindIcon(icon);
}

TEST_F(ResourceTest, BothIconsLoadWithTheirTwoSizes) {
  for (int id : {101, 116}) {
    HICON icon = LoadIconW(instance, MAKEINTRESOURCEW(id));
    ASSERT_NE(icon, nullptr) << id;
    EXPECT_EQ(LoadIconW(instance, MAKEINTRESOURCEW(id)), icon) << "shared, as on the platform";
    const ce::resource::Icon* decoded = IconOf(icon);
    ASSERT_NE(decoded, nullptr);
    std::vector<int> sizes;
    for (const auto& image : decoded->Images()) {
      EXPECT_EQ(image.width, image.height);
      EXPECT_EQ(image.pixels.size(), static_cast<size_t>(image.width * image.height));
      sizes.push_back(image.width);
      // Each image has a see-through part and a solid part.
      EXPECT_TRUE(std::ranges::any_of(image.pixels, [](uint32_t p) { return p >> 24 == 0; }));
      EXPECT_TRUE(std::ranges::any_of(image.pixels, [](uint32_t p) { return p >> 24 == 0xFF; }));
    }
    std::ranges::sort(sizes);
    EXPECT_EQ(sizes, (std::vector<int>{16, 32})) << id;
  }
  EXPECT_NE(LoadIconW(instance, MAKEINTRESOURCEW(101)), LoadIconW(instance, MAKEINTRESOURCEW(116)));
}

TEST_F(ResourceTest, BestImageIsTheSizeOrTheNextLarger) {
  const ce::resource::Icon* icon = IconOf(LoadIconW(instance, MAKEINTRESOURCEW(101)));
  ASSERT_NE(icon, nullptr);
  for (auto [asked, given] : {std::pair{8, 16}, {16, 16}, {17, 32}, {32, 32}, {48, 32}}) {
    EXPECT_EQ(icon->Best(asked).width, given) << asked;
  }
}

TEST_F(ResourceTest, MissingIconsLoadAsNull) {
  EXPECT_EQ(LoadIconW(instance, MAKEINTRESOURCEW(102)), nullptr);  // a bitmap
  EXPECT_EQ(LoadIconW(instance, MAKEINTRESOURCEW(1)), nullptr);    // an image, not a group
  EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(101)), nullptr);
  EXPECT_EQ(IconOf(reinterpret_cast<HICON>(instance)), nullptr);
}

// An icon image: header with the doubled height, the colour rows, then the AND mask rows.
Bytes IconDib(int size, int bits, const Bytes& colors, const Bytes& mask) {
  ByteWriter w;
  w.U32(40).U32(static_cast<uint32_t>(size)).U32(static_cast<uint32_t>(2 * size));
  w.U16(1).U16(static_cast<unsigned>(bits)).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0);
  return w.Append(colors).Append(mask).bytes;
}

Bytes Group(std::initializer_list<std::pair<int, unsigned>> images) {
  ByteWriter w;
  w.U16(0).U16(1).U16(static_cast<unsigned>(images.size()));
  for (auto [size, id] : images) {
    w.U8(static_cast<unsigned>(size)).U8(static_cast<unsigned>(size)).U8(0).U8(0);
    w.U16(1).U16(32).U32(0).U16(id);
  }
  return w.bytes;
}

// Without alpha the mask decides: set bits are transparent black, clear bits opaque. A 32-bit
// image with alpha keeps its alpha.
TEST_F(ResourceTest, TransparencyComesFromTheMaskOrTheAlpha) {
  // 2 x 2, bottom-up; the mask rows (one bit a pixel, padded to 4 bytes) set the top-left pixel.
  Bytes colors24 = ByteWriter()
                       .U8(0)
                       .U8(0)
                       .U8(255)
                       .U8(0)
                       .U8(255)
                       .U8(0)
                       .U16(0)  // bottom: red green
                       .U8(255)
                       .U8(0)
                       .U8(0)
                       .U8(255)
                       .U8(255)
                       .U8(255)
                       .U16(0)  // top: blue white
                       .bytes;
  Bytes mask = ByteWriter().U32(0).U8(0x80).U8(0).U16(0).bytes;
  Bytes colors32 = ByteWriter().U32(0x80FF0000).U32(0xFF00FF00).U32(0).U32(0x400000FF).bytes;
  HINSTANCE module = Register(ResBuilder()
                                  .Add(ce::resource::kTypeIcon, 1, IconDib(2, 24, colors24, mask))
                                  .Add(ce::resource::kTypeIcon, 2, IconDib(2, 32, colors32, mask))
                                  .Add(ce::resource::kTypeGroupIcon, 10, Group({{2, 1}}))
                                  .Add(ce::resource::kTypeGroupIcon, 11, Group({{2, 2}})));
  const ce::resource::Icon* masked = IconOf(LoadIconW(module, MAKEINTRESOURCEW(10)));
  ASSERT_NE(masked, nullptr);
  EXPECT_EQ(masked->Images()[0].pixels,
            (std::vector<uint32_t>{0x00000000, 0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00}));
  const ce::resource::Icon* alpha = IconOf(LoadIconW(module, MAKEINTRESOURCEW(11)));
  ASSERT_NE(alpha, nullptr);
  EXPECT_EQ(alpha->Images()[0].pixels,
            (std::vector<uint32_t>{0x00000000, 0x400000FF, 0x80FF0000, 0xFF00FF00}));
}

TEST_F(ResourceTest, IconKeepsTheImagesThatDecode) {
  Bytes good = IconDib(1, 32, ByteWriter().U32(0xFF123456).bytes, Bytes(4));
  Bytes png = ByteWriter().U8(0x89).U8('P').U8('N').U8('G').U32(0x0A1A0A0D).bytes;
  Bytes cut = IconDib(4, 32, Bytes(8), {});
  HINSTANCE module =
      Register(ResBuilder()
                   .Add(ce::resource::kTypeIcon, 1, good)
                   .Add(ce::resource::kTypeIcon, 2, png)
                   .Add(ce::resource::kTypeIcon, 3, cut)
                   .Add(ce::resource::kTypeGroupIcon, 10, Group({{1, 9}, {1, 2}, {1, 1}, {4, 3}}))
                   .Add(ce::resource::kTypeGroupIcon, 11, Group({{1, 2}, {4, 3}}))
                   .Add(ce::resource::kTypeGroupIcon, 12, Bytes(3)));
  const ce::resource::Icon* icon = IconOf(LoadIconW(module, MAKEINTRESOURCEW(10)));
  ASSERT_NE(icon, nullptr);
  ASSERT_EQ(icon->Images().size(), 1u);
  EXPECT_EQ(icon->Images()[0].pixels, std::vector<uint32_t>{0xFF123456});
  EXPECT_EQ(LoadIconW(module, MAKEINTRESOURCEW(11)), nullptr);
  EXPECT_EQ(LoadIconW(module, MAKEINTRESOURCEW(12)), nullptr);
}

}  // namespace
}  // namespace resource_test
