// A running headless device and small helpers for reading what GDI drew.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include "device/device.h"
#include "device/headless/headless_backend.h"
#include "gdi/color.h"
#include "gdi/inspect.h"

namespace gdi_test {

inline constexpr COLORREF kWhite = RGB(255, 255, 255);
inline constexpr COLORREF kBlack = RGB(0, 0, 0);
inline constexpr COLORREF kRed = RGB(255, 0, 0);
inline constexpr COLORREF kBlue = RGB(0, 0, 255);
inline constexpr COLORREF kGreen = RGB(0, 128, 0);
inline constexpr COLORREF kMagenta = RGB(255, 0, 255);

inline std::ostream& operator<<(std::ostream& os, const POINT& p) {
  return os << "(" << p.x << "," << p.y << ")";
}
inline std::ostream& operator<<(std::ostream& os, const RECT& r) {
  return os << "{" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}";
}

inline void Paint(HDC dc, const RECT& rect, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

// The colour (COLORREF) at (x, y) of a bitmap or context; ~0 where there is none.
inline COLORREF ColorAt(HANDLE bitmapOrDc, int x, int y) {
  auto pixel = ce::gdi::PixelAt(bitmapOrDc, x, y);
  return pixel ? ce::gdi::ColorFromPixel(*pixel) : ~COLORREF{0};
}

// A picture of `area`, one string a row: '.' white, '#' black, 'r' red, 'b' blue, 'g' green,
// 'm' magenta, '?' any other colour.
inline std::vector<std::string> Picture(HANDLE bitmapOrDc, const RECT& area) {
  static const std::map<COLORREF, char> kLegend{{kWhite, '.'}, {kBlack, '#'}, {kRed, 'r'},
                                                {kBlue, 'b'},  {kGreen, 'g'}, {kMagenta, 'm'}};
  std::vector<std::string> rows;
  for (int y = area.top; y < area.bottom; ++y) {
    std::string row;
    for (int x = area.left; x < area.right; ++x) {
      auto it = kLegend.find(ColorAt(bitmapOrDc, x, y));
      row += it == kLegend.end() ? '?' : it->second;
    }
    rows.push_back(row);
  }
  return rows;
}

class GdiTest : public ::testing::Test {
 protected:
  ce::Device device{std::make_unique<ce::HeadlessBackend>()};

  // A memory context holding a new width x height bitmap filled with `background`.
  HDC NewCanvas(int width, int height, COLORREF background = kWhite) {
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, CreateCompatibleBitmap(dc, width, height));
    Paint(dc, RECT{0, 0, width, height}, background);
    return dc;
  }
};

}  // namespace gdi_test
