// A rectangle of 32-bit pixels that device contexts draw into: the pixels of a bitmap, of a
// window or of the screen.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace ce::gdi {

// Pixels are 0x00RRGGBB, rows top-down, `width` pixels a row with no padding; the top byte is
// always zero. Whoever changes `width` or `height` resizes `pixels` to match.
struct Surface {
  Surface() = default;
  // A width x height surface of one colour (black unless told).
  Surface(int width, int height, uint32_t fill = 0);

  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  RECT Bounds() const { return RECT{0, 0, width, height}; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  uint32_t* Row(int y) { return pixels.data() + static_cast<size_t>(y) * width; }
  const uint32_t* Row(int y) const { return pixels.data() + static_cast<size_t>(y) * width; }
  uint32_t At(int x, int y) const { return Row(y)[x]; }
};

}  // namespace ce::gdi
