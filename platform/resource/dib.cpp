#include "resource/dib.h"

#include <algorithm>

#include "resource/byte_reader.h"

namespace ce::resource {

namespace {

constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kRgb = 0;  // BI_RGB: no compression

struct Header {
  int width = 0;
  int height = 0;  // rows of the colour image
  bool topDown = false;
  int bitCount = 0;
  std::vector<uint32_t> palette;  // 0x00RRGGBB
  size_t bitsOffset = 0;          // of the first colour row, from the start of the DIB
};

size_t Stride(int width, int bitCount) {
  return (static_cast<size_t>(width) * static_cast<size_t>(bitCount) + 31) / 32 * 4;
}

// The header and colour table. `icon`: the height counts the mask's rows as well.
std::optional<Header> ReadHeader(std::span<const std::byte> dib, bool icon) {
  ByteReader reader(dib);
  uint32_t size = reader.U32();
  int32_t width = reader.I32();
  int32_t height = reader.I32();
  uint16_t planes = reader.U16();
  uint16_t bitCount = reader.U16();
  uint32_t compression = reader.U32();
  reader.Skip(12);  // image size, resolution
  uint32_t colorsUsed = reader.U32();
  if (!reader.Ok() || size < kInfoHeaderSize || size > dib.size() || planes != 1 ||
      compression != kRgb || width <= 0 || height == 0 || height == INT32_MIN) {
    return std::nullopt;
  }
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32) {
    return std::nullopt;
  }
  Header header;
  header.width = width;
  header.topDown = height < 0;
  header.height = height < 0 ? -height : height;
  if (icon) {
    // An icon's DIB is bottom-up with its mask below the colour image.
    if (header.topDown || header.height % 2 != 0) return std::nullopt;
    header.height /= 2;
  }
  header.bitCount = bitCount;
  uint32_t maxColors = bitCount <= 8 ? 1u << bitCount : 0;
  // A colour table of `colorsUsed` entries (all of them when 0) for indexed pixels; direct
  // pixels may still carry one, which is skipped.
  uint32_t colors = colorsUsed != 0 ? colorsUsed : maxColors;
  if (bitCount <= 8 && colors > maxColors) return std::nullopt;
  ByteReader table(dib, size);
  for (uint32_t i = 0; i < colors && table.Ok(); ++i) {
    uint32_t quad = table.U32();  // blue, green, red, reserved
    if (bitCount <= 8) header.palette.push_back(quad & 0xFFFFFF);
  }
  if (!table.Ok()) return std::nullopt;
  header.bitsOffset = table.Offset();
  return header;
}

// The colour rows as 0xAARRGGBB, the fourth byte of 32-bit pixels as alpha (0 otherwise).
std::optional<DibImage> ReadPixels(std::span<const std::byte> dib, const Header& header) {
  size_t stride = Stride(header.width, header.bitCount);
  size_t rows = static_cast<size_t>(header.height);
  if (stride > (dib.size() - header.bitsOffset) / rows) return std::nullopt;
  DibImage image{header.width, header.height, {}};
  image.pixels.resize(static_cast<size_t>(header.width) * rows);
  for (size_t row = 0; row < rows; ++row) {
    auto bits = dib.subspan(header.bitsOffset + row * stride, stride);
    size_t y = header.topDown ? row : rows - 1 - row;
    uint32_t* out = image.pixels.data() + y * static_cast<size_t>(header.width);
    auto byte = [&](size_t i) { return std::to_integer<uint32_t>(bits[i]); };
    // One loop per format, so that each runs without a choice per pixel.
    switch (header.bitCount) {
      case 24:
        for (size_t i = 0; i < static_cast<size_t>(header.width); ++i)
          out[i] = byte(3 * i + 2) << 16 | byte(3 * i + 1) << 8 | byte(3 * i);
        break;
      case 32:
        for (size_t i = 0; i < static_cast<size_t>(header.width); ++i)
          out[i] =
              byte(4 * i + 3) << 24 | byte(4 * i + 2) << 16 | byte(4 * i + 1) << 8 | byte(4 * i);
        break;
      default: {
        // Indexed: the leftmost pixel in the most significant bits of its byte.
        const uint32_t mask = (1u << header.bitCount) - 1;
        for (size_t i = 0; i < static_cast<size_t>(header.width); ++i) {
          size_t bit = i * static_cast<size_t>(header.bitCount);
          uint32_t index = byte(bit / 8) >> (8 - header.bitCount - bit % 8) & mask;
          // An index past the colour table is black.
          out[i] = index < header.palette.size() ? header.palette[index] : 0;
        }
      }
    }
  }
  return image;
}

}  // namespace

std::optional<DibImage> DecodeBitmap(std::span<const std::byte> dib) {
  auto header = ReadHeader(dib, false);
  if (!header) return std::nullopt;
  auto image = ReadPixels(dib, *header);
  if (image) {
    for (uint32_t& pixel : image->pixels) pixel &= 0xFFFFFF;
  }
  return image;
}

std::optional<DibImage> DecodeIconImage(std::span<const std::byte> dib) {
  auto header = ReadHeader(dib, true);
  if (!header) return std::nullopt;
  auto image = ReadPixels(dib, *header);
  if (!image) return std::nullopt;
  // The AND mask: one bit a pixel, bottom-up, rows padded to 4 bytes, right after the colours.
  Header mask = *header;
  mask.bitCount = 1;
  mask.palette = {0, 1};
  mask.bitsOffset = header->bitsOffset +
                    Stride(header->width, header->bitCount) * static_cast<size_t>(header->height);
  if (mask.bitsOffset > dib.size()) return std::nullopt;
  auto transparent = ReadPixels(dib, mask);
  if (!transparent) return std::nullopt;
  bool hasAlpha = header->bitCount == 32 &&
                  std::any_of(image->pixels.begin(), image->pixels.end(),
                              [](uint32_t p) { return p >> 24 != 0; });
  if (hasAlpha) return image;
  for (size_t i = 0; i < image->pixels.size(); ++i) {
    uint32_t& pixel = image->pixels[i];
    pixel = transparent->pixels[i] != 0 ? 0 : (pixel & 0xFFFFFF) | 0xFF000000u;
  }
  return image;
}

}  // namespace ce::resource
