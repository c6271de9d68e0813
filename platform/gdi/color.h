// Colours: the API's COLORREF (0x00BBGGRR) and the surfaces' pixels (0x00RRGGBB).
#pragma once

#include <windows.h>

#include <cstdint>

namespace ce::gdi {

// Both swap the first and third bytes and clear the top one: the bytes reversed, shifted down.
constexpr uint32_t PixelFromColor(COLORREF color) {
  return __builtin_bswap32(static_cast<uint32_t>(color)) >> 8;
}

constexpr COLORREF ColorFromPixel(uint32_t pixel) { return __builtin_bswap32(pixel) >> 8; }

inline constexpr uint32_t kBlackPixel = 0x000000;
inline constexpr uint32_t kWhitePixel = 0xFFFFFF;

}  // namespace ce::gdi
