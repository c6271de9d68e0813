// Device-independent bitmaps as resources hold them: a BITMAPINFOHEADER (or a later, longer
// version of it), the colour table and the rows of pixels, bottom-up for a positive height and
// top-down for a negative one. 1, 4 and 8 bits a pixel index the colour table; 24 and 32 bits
// hold blue, green and red (and a fourth byte). Only uncompressed pixels are read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace ce::resource {

struct DibImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // rows top-down, no padding
};

// A bitmap resource as pixels 0x00RRGGBB. None for a header, colour table or pixel data that is
// malformed or cut short, or for a format other than the five above.
std::optional<DibImage> DecodeBitmap(std::span<const std::byte> dib);

// One image of an icon: a DIB whose height counts the colour rows and the rows of the AND mask
// after them. Pixels are 0xAARRGGBB with straight alpha: a 32-bit image that has any alpha
// keeps its own, every other image is opaque where the mask is clear and fully transparent
// (and black) where it is set.
std::optional<DibImage> DecodeIconImage(std::span<const std::byte> dib);

}  // namespace ce::resource
