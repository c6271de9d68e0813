// A running headless device, memory contexts to draw text into, and ways to read what was drawn.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "device/device.h"
#include "device/headless/headless_backend.h"
#include "gdi/color.h"
#include "gdi/inspect.h"

namespace text_test {

inline constexpr COLORREF kWhite = RGB(255, 255, 255);
inline constexpr COLORREF kBlack = RGB(0, 0, 0);
inline constexpr COLORREF kRed = RGB(255, 0, 0);
inline constexpr COLORREF kGreen = RGB(0, 128, 0);
inline constexpr COLORREF kDarkBlue = 0x800000;

inline COLORREF ColorAt(HDC dc, int x, int y) {
  auto pixel = ce::gdi::PixelAt(dc, x, y);
  return pixel ? ce::gdi::ColorFromPixel(*pixel) : ~COLORREF{0};
}

// The smallest rectangle holding every pixel of `color` in a width x height context; empty
// (all zero) when there is none.
inline RECT InkBox(HDC dc, int width, int height, COLORREF color) {
  RECT box{width, height, 0, 0};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (ColorAt(dc, x, y) == color) {
        box.left = std::min<LONG>(box.left, x);
        box.top = std::min<LONG>(box.top, y);
        box.right = std::max<LONG>(box.right, x + 1);
        box.bottom = std::max<LONG>(box.bottom, y + 1);
      }
  return box.right == 0 ? RECT{0, 0, 0, 0} : box;
}

inline bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// The page header's font: Tahoma, 13 pixels high, bold, modern family with variable pitch.
inline LOGFONTW HeaderLogFont() {
  LOGFONTW lf{};
  lf.lfHeight = 13;
  lf.lfWeight = FW_BOLD;
  lf.lfPitchAndFamily = FF_MODERN | VARIABLE_PITCH;
  const wchar_t face[] = L"Tahoma";
  std::copy(std::begin(face), std::end(face), lf.lfFaceName);
  return lf;
}

class TextTest : public ::testing::Test {
 protected:
  ce::Device device{std::make_unique<ce::HeadlessBackend>()};

  // A memory context holding a new width x height bitmap filled with `background`.
  static HDC NewCanvas(int width, int height, COLORREF background = kWhite) {
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, CreateCompatibleBitmap(dc, width, height));
    HBRUSH brush = CreateSolidBrush(background);
    RECT all{0, 0, width, height};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    return dc;
  }

  // The pixels of a fresh white width x height canvas after DrawTextW in black with the
  // context's defaults otherwise (system font unless `font`, opaque white background).
  static std::vector<uint32_t> Drawn(int width, int height, const wchar_t* text, RECT rect,
                                     UINT format, HFONT font = nullptr) {
    HDC dc = NewCanvas(width, height);
    if (font != nullptr) SelectObject(dc, font);
    DrawTextW(dc, text, -1, &rect, format);
    return ce::gdi::CopyPixels(dc)->pixels;
  }

  static int Width(const wchar_t* text, HFONT font = nullptr) {
    HDC dc = CreateCompatibleDC(nullptr);
    if (font != nullptr) SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, text, static_cast<int>(std::wcslen(text)), &size);
    DeleteDC(dc);
    return size.cx;
  }
};

}  // namespace text_test
