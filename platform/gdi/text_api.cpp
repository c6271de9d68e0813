// The font and text functions of the platform API.
#include <windows.h>

#include <cwchar>
#include <optional>
#include <string_view>

#include "device/device.h"
#include "gdi/color.h"
#include "gdi/gdi_state.h"
#include "text/text_block.h"

namespace {

using ce::gdi::DeviceContext;

ce::gdi::GdiState& Gdi() { return ce::Device::Current().Gdi(); }

// The characters of a text given with a count, -1 standing for "up to the terminator"; none for
// a null text or any other negative count.
std::optional<std::wstring_view> TextOf(LPCWSTR text, int count) {
  if (text == nullptr) return count == 0 ? std::optional<std::wstring_view>(L"") : std::nullopt;
  if (count == -1) return std::wstring_view(text, std::wcslen(text));
  if (count < 0) return std::nullopt;
  return std::wstring_view(text, static_cast<size_t>(count));
}

}  // namespace

HFONT CreateFontIndirectW(const LOGFONTW* logfont) {
  if (logfont == nullptr) return nullptr;
  return Gdi().CreateFont(*logfont);
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
  DeviceContext* dc = Gdi().FindDC(hdc);
  if (dc == nullptr) return CLR_INVALID;
  COLORREF previous = dc->Text().color;
  dc->Text().color = color;
  return previous;
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
  DeviceContext* dc = Gdi().FindDC(hdc);
  if (dc == nullptr) return CLR_INVALID;
  COLORREF previous = dc->Text().background;
  dc->Text().background = color;
  return previous;
}

int SetBkMode(HDC hdc, int mode) {
  DeviceContext* dc = Gdi().FindDC(hdc);
  if (dc == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  int previous = dc->Text().backgroundMode;
  dc->Text().backgroundMode = mode;
  return previous;
}

BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, SIZE* size) {
  DeviceContext* dc = Gdi().FindDC(hdc);
  const auto chars = count >= 0 ? TextOf(text, count) : std::nullopt;
  if (dc == nullptr || size == nullptr || !chars) return FALSE;
  const ce::text::Font& font = Gdi().SelectedFont(*dc).face;
  // The extent of no characters is empty, not a line's height.
  size->cx = font.Measure(*chars);
  size->cy = chars->empty() ? 0 : font.Height();
  return TRUE;
}

int DrawTextW(HDC hdc, LPCWSTR text, int count, LPRECT rect, UINT format) {
  DeviceContext* dc = Gdi().FindDC(hdc);
  const auto chars = TextOf(text, count);
  if (dc == nullptr || rect == nullptr || !chars) return 0;
  const ce::gdi::Font& font = Gdi().SelectedFont(*dc);
  // No characters counted: nothing drawn or measured, a line's height returned.
  if (count == 0) return font.face.Height();
  const ce::gdi::TextState& state = dc->Text();
  ce::text::LinePaint paint;
  paint.pixel = ce::gdi::PixelFromColor(state.color);
  if (state.backgroundMode == OPAQUE) paint.background = ce::gdi::PixelFromColor(state.background);
  paint.underline = font.underline;
  paint.strikeOut = font.strikeOut;
  return ce::text::DrawTextBlock(dc->Target(), font.face, *chars, *rect, format, paint);
}
