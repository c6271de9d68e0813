#include "user/controls/control_base.h"

#include "device/device.h"
#include "gdi/color.h"
#include "gdi/gdi_state.h"
#include "text/text_block.h"
#include "user/messaging.h"

namespace ce::user {

namespace {

gdi::DeviceContext* Context(HDC dc) { return Device::Current().Gdi().FindDC(dc); }

}  // namespace

bool HandleFontMessage(Window& w, ControlBase& base, UINT message, WPARAM wParam, LPARAM lParam,
                       LRESULT& result) {
  if (message == WM_GETFONT) {
    result = reinterpret_cast<LRESULT>(base.fontHandle);
    return true;
  }
  if (message != WM_SETFONT) return false;
  auto handle = reinterpret_cast<HFONT>(wParam);
  const gdi::Font* font = Device::Current().Gdi().Objects().Find<gdi::Font>(handle);
  base.fontHandle = font != nullptr ? handle : nullptr;
  // The face is kept, not the object: the control draws with it even after the font is gone.
  base.font = font != nullptr ? font->face : text::Font::System();
  if (lParam != 0) InvalidateRect(w.handle, nullptr, TRUE);
  result = 0;
  return true;
}

void NotifyParent(Window& w, WORD code) {
  if (w.parent == nullptr) return;
  Send(*w.parent, WM_COMMAND, MAKELONG(w.id, code), reinterpret_cast<LPARAM>(w.handle));
}

bool HasFocus(const Window& w) { return User().focus == w.handle; }

COLORREF InkOf(const Window& w) { return w.Usable() ? kInk : kGreyInk; }

void DrawControlText(HDC dc, const text::Font& font, std::wstring_view text, RECT rect,
                     UINT format, COLORREF color) {
  gdi::DeviceContext* c = Context(dc);
  if (c == nullptr) return;
  text::LinePaint paint;
  paint.pixel = gdi::PixelFromColor(color);
  text::DrawTextBlock(c->Target(), font, text, rect, format, paint);
}

void FillBox(HDC dc, const RECT& rect, COLORREF color) {
  if (gdi::DeviceContext* c = Context(dc)) c->Target().Fill(rect, gdi::PixelFromColor(color));
}

void FrameBox(HDC dc, const RECT& r, COLORREF color) {
  FillBox(dc, RECT{r.left, r.top, r.right, r.top + 1}, color);
  FillBox(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, color);
  FillBox(dc, RECT{r.left, r.top, r.left + 1, r.bottom}, color);
  FillBox(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, color);
}

void DrawFocusFrame(HDC dc, const RECT& r) {
  gdi::DeviceContext* c = Context(dc);
  if (c == nullptr || r.right <= r.left || r.bottom <= r.top) return;
  gdi::Canvas canvas = c->Target();
  const uint32_t ink = gdi::PixelFromColor(kInk);
  // The dots run round the frame without a break in the pattern at the corners.
  for (int x = r.left; x < r.right; ++x) {
    if ((x - r.left) % 2 == 0) canvas.Plot(x, r.top, ink);
    if ((x - r.left + r.bottom - 1 - r.top) % 2 == 0) canvas.Plot(x, r.bottom - 1, ink);
  }
  for (int y = r.top; y < r.bottom; ++y) {
    if ((y - r.top) % 2 == 0) canvas.Plot(r.left, y, ink);
    if ((y - r.top + r.right - 1 - r.left) % 2 == 0) canvas.Plot(r.right - 1, y, ink);
  }
}

void DrawMark(HDC dc, int x, int y, std::span<const std::string_view> rows, char mark,
              COLORREF color) {
  gdi::DeviceContext* c = Context(dc);
  if (c == nullptr) return;
  gdi::Canvas canvas = c->Target();
  const uint32_t pixel = gdi::PixelFromColor(color);
  for (size_t row = 0; row < rows.size(); ++row)
    for (size_t col = 0; col < rows[row].size(); ++col)
      if (rows[row][col] == mark)
        canvas.Plot(x + static_cast<int>(col), y + static_cast<int>(row), pixel);
}

POINT PointOf(LPARAM lParam) {
  return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

bool Inside(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

}  // namespace ce::user
