#include "shell/chrome.h"

#include <cmath>

#include "device/device.h"
#include "gdi/color.h"
#include "gdi/gdi_state.h"
#include "text/layout.h"
#include "text/text_block.h"

namespace ce::shell {

namespace {

const gdi::DeviceContext* Context(HDC dc) { return Device::Current().Gdi().FindDC(dc); }

}  // namespace

text::Font CaptionFont() { return text::Font::Match(-13, text::kBoldWeight); }
text::Font BodyFont() { return text::Font::System(); }

void FillColor(HDC dc, const RECT& rect, COLORREF color) {
  if (const auto* c = Context(dc)) c->Target().Fill(rect, gdi::PixelFromColor(color));
}

void FrameColor(HDC dc, const RECT& r, COLORREF color) {
  const auto* c = Context(dc);
  if (c == nullptr) return;
  uint32_t p = gdi::PixelFromColor(color);
  gdi::Canvas canvas = c->Target();
  canvas.Fill(RECT{r.left, r.top, r.right, r.top + 1}, p);
  canvas.Fill(RECT{r.left, r.bottom - 1, r.right, r.bottom}, p);
  canvas.Fill(RECT{r.left, r.top, r.left + 1, r.bottom}, p);
  canvas.Fill(RECT{r.right - 1, r.top, r.right, r.bottom}, p);
}

int DrawTextIn(HDC dc, const text::Font& font, std::wstring_view text, RECT rect, UINT format,
               COLORREF color) {
  const auto* c = Context(dc);
  if (c == nullptr) return 0;
  text::LinePaint paint;
  paint.pixel = gdi::PixelFromColor(color);
  return text::DrawTextBlock(c->Target(), font, text, rect, format | DT_NOPREFIX, paint);
}

int WrappedHeight(const text::Font& font, std::wstring_view text, int width) {
  return static_cast<int>(text::BreakLines(font, text, width).size()) * font.Height();
}

void DrawMessageIcon(HDC dc, int x, int y, UINT icon) {
  const auto* c = Context(dc);
  if (c == nullptr) return;
  gdi::Canvas canvas = c->Target();
  COLORREF body;
  const wchar_t* mark;
  bool triangle = false;
  switch (icon) {
    case MB_ICONHAND:
      body = RGB(204, 0, 0);
      mark = L"\u00D7";
      break;
    case MB_ICONQUESTION:
      body = RGB(0, 64, 176);
      mark = L"?";
      break;
    case MB_ICONEXCLAMATION:
      body = RGB(240, 192, 0);
      mark = L"!";
      triangle = true;
      break;
    case MB_ICONINFORMATION:
      body = RGB(0, 64, 176);
      mark = L"i";
      break;
    default:
      return;
  }
  uint32_t fill = gdi::PixelFromColor(body);
  uint32_t edge = gdi::PixelFromColor(RGB(0, 0, 0));
  // A disc (or a triangle) with a dark rim, the mark in its middle.
  for (int py = 0; py < 32; ++py) {
    for (int px = 0; px < 32; ++px) {
      double inside;
      if (triangle) {
        double half = (py + 1) * 0.5;  // the half-width of the triangle at this row
        inside = std::min(half - std::abs(px + 0.5 - 16.0), 31.0 - py);
      } else {
        inside = 15.5 - std::hypot(px + 0.5 - 16.0, py + 0.5 - 16.0);
      }
      if (inside < 0) continue;
      canvas.Plot(x + px, y + py, inside < 1.2 ? edge : fill);
    }
  }
  text::Font markFont = text::Font::Match(-20, text::kBoldWeight);
  RECT box{x, y + (triangle ? 6 : 0), x + 32, y + 32};
  DrawTextIn(dc, markFont, mark, box, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
             triangle ? RGB(0, 0, 0) : RGB(255, 255, 255));
}

}  // namespace ce::shell
