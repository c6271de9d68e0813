// Colours: the API's COLORREF (0x00BBGGRR) and the surfaces' pixels (0x00RRGGBB).
#pragma once

#include <windows.h>

#include <cstdint>

namespace ce::gdi {

constexpr uint32_t PixelFromColor(COLORREF color) {
  return ((color & 0xFFu) << 16) | (color & 0xFF00u) | ((color >> 16) & 0xFFu);
}

constexpr COLORREF ColorFromPixel(uint32_t pixel) {
  return ((pixel & 0xFFu) << 16) | (pixel & 0xFF00u) | ((pixel >> 16) & 0xFFu);
}

inline constexpr uint32_t kBlackPixel = 0x000000;
inline constexpr uint32_t kWhitePixel = 0xFFFFFF;

}  // namespace ce::gdi
