// The GDI functions of the platform API.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

#include "device/device.h"
#include "gdi/color.h"
#include "gdi/draw.h"
#include "gdi/gdi_state.h"

namespace {

using ce::gdi::DeviceContext;
using ce::gdi::GdiState;

GdiState& Gdi() { return ce::Device::Current().Gdi(); }

BOOL Result(bool ok) { return ok ? TRUE : FALSE; }

// The rectangle of a fill or a transfer at (x, y), width by height pixels. A negative size
// reaches back from x (or y) and includes it: a width of -4 from x = 10 covers columns 7 to 10,
// and so does an inverted rectangle from 10 to 6 (see Normalised).
// A coordinate plus an offset, held within the coordinates' range (past it nothing is drawn).
int Moved(int from, int64_t by) {
  return static_cast<int>(std::clamp<int64_t>(from + by, INT32_MIN + 1, INT32_MAX - 1));
}

RECT RectOf(int x, int y, int width, int height) {
  return ce::gdi::Normalised(RECT{x, y, Moved(x, width), Moved(y, height)});
}

// What a transfer may read from: a device context, or (for TransparentImage) a bitmap.
std::optional<ce::gdi::SourceView> SourceOf(HANDLE handle, bool bitmapAllowed) {
  GdiState& gdi = Gdi();
  if (DeviceContext* dc = gdi.FindDC(static_cast<HDC>(handle))) {
    ce::gdi::Canvas canvas = dc->Target();
    return ce::gdi::SourceView{&canvas.Target(), canvas.Origin()};
  }
  if (bitmapAllowed) {
    if (auto* bitmap = gdi.Objects().Find<ce::gdi::Bitmap>(handle))
      return ce::gdi::SourceView{&bitmap->surface, POINT{0, 0}};
  }
  return std::nullopt;
}

// Whether a run of m source pixels from `from`, shrunk onto one destination pixel, has only its
// last pixel in a source of `size` pixels: shrinking to one pixel takes all pixels but the last,
// and TransparentImage then fails and draws nothing (unless none of the source rectangle lies
// in the source, or there is nothing to draw).
bool ShrinksToNothing(int64_t from, int64_t m, int64_t n, int64_t size) {
  return n == 1 && m > 1 && size > 0 && from + m - 1 == 0;
}

}  // namespace

HDC CreateCompatibleDC(HDC hdc) {
  if (hdc != nullptr && Gdi().FindDC(hdc) == nullptr) return nullptr;
  return Gdi().CreateMemoryDC();
}

BOOL DeleteDC(HDC hdc) { return Result(Gdi().DeleteMemoryDC(hdc)); }

// Always a 32-bit bitmap. The platform would give a monochrome bitmap for a memory context that
// still holds its default bitmap; no caller relies on that.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
  if (Gdi().FindDC(hdc) == nullptr) return nullptr;
  return Gdi().CreateBitmap(width, height);
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) { return Gdi().Select(hdc, object); }

BOOL DeleteObject(HGDIOBJ object) { return Result(Gdi().Delete(object)); }

int GetObjectW(HGDIOBJ object, int size, LPVOID buffer) {
  auto* bitmap = Gdi().Objects().Find<ce::gdi::Bitmap>(object);
  if (bitmap == nullptr) return 0;
  constexpr int kSize = static_cast<int>(sizeof(BITMAP));
  if (buffer == nullptr) return kSize;  // the size the record needs
  if (size < kSize) return 0;
  const ce::gdi::Surface& s = bitmap->surface;
  const BITMAP record{0, s.width, s.height, s.width * 4, 1, 32, nullptr};
  std::memcpy(buffer, &record, sizeof record);
  return kSize;
}

HGDIOBJ GetStockObject(int index) { return Gdi().StockObject(index); }

HPEN CreatePen(int style, int width, COLORREF color) {
  return Gdi().CreatePen(style, width, color);
}

HBRUSH CreateSolidBrush(COLORREF color) { return Gdi().CreateBrush(color); }

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  DeviceContext* dc = Gdi().FindDC(hdc);
  if (dc == nullptr) return FALSE;
  ce::gdi::DrawRectangle(dc->Target(), RECT{left, top, right, bottom}, Gdi().SelectedPen(*dc),
                         Gdi().SelectedBrush(*dc));
  return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* points, int count) {
  DeviceContext* dc = Gdi().FindDC(hdc);
  if (dc == nullptr || points == nullptr || count < 2) return FALSE;
  ce::gdi::DrawPolyline(dc->Target(), std::span(points, static_cast<size_t>(count)),
                        Gdi().SelectedPen(*dc));
  return TRUE;
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  DeviceContext* dc = Gdi().FindDC(hdc);
  auto* fill = Gdi().Objects().Find<ce::gdi::Brush>(brush);
  if (dc == nullptr || rect == nullptr || fill == nullptr) return 0;
  ce::gdi::FillWithBrush(dc->Target(), ce::gdi::Normalised(*rect), *fill);
  return 1;
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
  DeviceContext* dc = Gdi().FindDC(hdc);
  auto op = ce::gdi::RasterOpFromCode(rop);
  if (dc == nullptr || !op || ce::gdi::UsesSource(*op)) return FALSE;
  ce::gdi::Blit(dc->Target(), RectOf(x, y, width, height), std::nullopt, POINT{0, 0}, *op,
                Gdi().SelectedBrush(*dc));
  return TRUE;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY,
            DWORD rop) {
  DeviceContext* dc = Gdi().FindDC(dest);
  auto op = ce::gdi::RasterOpFromCode(rop);
  if (dc == nullptr || !op) return FALSE;
  std::optional<ce::gdi::SourceView> source;
  if (ce::gdi::UsesSource(*op)) {
    source = SourceOf(src, false);
    if (!source) return FALSE;
  }
  // The source columns and rows match the destination's, in the same order.
  const RECT to = RectOf(x, y, width, height);
  ce::gdi::Blit(dc->Target(), to, source,
                POINT{Moved(srcX, int64_t{to.left} - x), Moved(srcY, int64_t{to.top} - y)}, *op,
                Gdi().SelectedBrush(*dc));
  return TRUE;
}

BOOL TransparentImage(HDC dest, LONG x, LONG y, LONG width, LONG height, HANDLE src, LONG srcX,
                      LONG srcY, LONG srcWidth, LONG srcHeight, COLORREF transparent) {
  DeviceContext* dc = Gdi().FindDC(dest);
  auto source = SourceOf(src, true);
  // A size of zero draws nothing and succeeds; a negative one fails.
  if (dc == nullptr || !source || width < 0 || height < 0 || srcWidth < 0 || srcHeight < 0)
    return FALSE;
  const int sx = Moved(srcX, source->origin.x), sy = Moved(srcY, source->origin.y);
  const RECT from = RectOf(sx, sy, srcWidth, srcHeight);
  const bool overlaps = !ce::gdi::IsEmpty(ce::gdi::Intersect(from, source->surface->Bounds()));
  if (width > 0 && height > 0 && overlaps &&
      (ShrinksToNothing(sx, srcWidth, width, source->surface->width) ||
       ShrinksToNothing(sy, srcHeight, height, source->surface->height)))
    return FALSE;
  // Destination pixels whose source lies outside the source bitmap are painted black.
  dc->Target().Transfer(RectOf(x, y, width, height), *source->surface,
                        from, ce::gdi::TransferMode::SkipKey,
                        ce::gdi::PixelFromColor(transparent), ce::gdi::kBlackPixel);
  return TRUE;
}
