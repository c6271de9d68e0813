// The device's GDI: every live object by handle, the stock objects, and the making, selecting and
// deleting of objects. Other subsystems reach it as ce::Device::Current().Gdi().
#pragma once

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "gdi/color.h"
#include "gdi/device_context.h"
#include "gdi/object_table.h"
#include "gdi/objects.h"
#include "gdi/surface.h"

namespace ce::gdi {

// Stock objects by their GetStockObject index.
inline constexpr int kStockObjects = SYSTEM_FONT + 1;

class GdiState {
 public:
  // Makes the stock objects; the device must be current.
  GdiState();
  ~GdiState();
  GdiState(const GdiState&) = delete;
  GdiState& operator=(const GdiState&) = delete;

  ObjectTable& Objects() { return objects_; }
  const ObjectTable& Objects() const { return objects_; }

  // The stock object of a GetStockObject index; null for any other index.
  HGDIOBJ StockObject(int index) const;
  // The 1 x 1 bitmap that every memory context holds until another is selected.
  HBITMAP StockBitmap() const { return stockBitmap_; }

  // ---- For the window manager: contexts that draw onto a window ----

  // A context drawing into `surface` (owned by the caller, which releases the context before the
  // surface goes), with the context's (0, 0) at `origin` on the surface and nothing drawn outside
  // `clip` (surface coordinates). It starts with the stock black pen and white brush and the
  // system font; no bitmap can be selected into it. DeleteDC refuses it.
  HDC CreateSurfaceDC(Surface& surface, POINT origin, RECT clip);
  // Ends a context of CreateSurfaceDC; the objects selected into it stay alive. False for any
  // other handle.
  bool ReleaseSurfaceDC(HDC dc);

  // ---- For the resource loader ----

  // A bitmap of width x height pixels copied from `pixels` (0x00RRGGBB, rows top-down, no
  // padding; the top byte is ignored). Null for a size that is not positive or too large, or for
  // null pixels.
  HBITMAP CreateBitmapFromPixels(int width, int height, const uint32_t* pixels);

  // ---- The objects behind the API functions ----

  // A memory context with the stock bitmap, the stock black pen, the stock white brush and the
  // system font.
  HDC CreateMemoryDC();
  // Deletes a memory context; the objects selected into it stay alive. False for any other
  // handle.
  bool DeleteMemoryDC(HDC dc);
  // A black bitmap; null for a size that is not positive or too large.
  HBITMAP CreateBitmap(int width, int height);
  // A pen of PS_SOLID or PS_NULL; a width below 1 stands for 1. Null for any other style.
  HPEN CreatePen(int style, int width, COLORREF color);
  HBRUSH CreateBrush(COLORREF color);
  // A font of the baked face nearest to the request.
  HFONT CreateFont(const LOGFONTW& request);
  // Selects a bitmap, pen, brush or font into a context and returns the object of that kind
  // selected before. Null, and nothing changes, for a bad handle of either, for a bitmap selected
  // into another context, and for a bitmap and a context that is not a memory context.
  HGDIOBJ Select(HDC dc, HGDIOBJ object);
  // Deletes a bitmap, pen, brush or font. True and nothing happens for a stock object; false for
  // a bad handle, a context, or an object selected into a context.
  bool Delete(HGDIOBJ object);

  // The context under a handle; null for a handle that names none.
  DeviceContext* FindDC(HDC dc) { return objects_.Find<DeviceContext>(dc); }
  // The pen, brush and font selected into a context.
  static const Pen& SelectedPen(const DeviceContext& dc) {
    return dc.SelectedRecord(ObjectKind::Pen)->Get<Pen>();
  }
  static const Brush& SelectedBrush(const DeviceContext& dc) {
    return dc.SelectedRecord(ObjectKind::Brush)->Get<Brush>();
  }
  static const Font& SelectedFont(const DeviceContext& dc) {
    return dc.SelectedRecord(ObjectKind::Font)->Get<Font>();
  }

 private:
  // Select for a bitmap, which a context draws into.
  HGDIOBJ SelectBitmap(DeviceContext& context, ObjectRecord& bitmap);
  HDC AddContext(DeviceContext context);
  bool RemoveContext(HDC dc, DeviceContext::Kind kind);

  ObjectTable objects_;
  std::array<HGDIOBJ, kStockObjects> stock_{};
  HBITMAP stockBitmap_ = nullptr;
};

// Making, selecting and deleting pens and brushes is what painting does most; these are defined
// here so that the API functions take them in whole.

inline HPEN GdiState::CreatePen(int style, int width, COLORREF color) {
  if (style != PS_SOLID && style != PS_NULL) return nullptr;
  return static_cast<HPEN>(objects_.Add(Pen{style, std::max(width, 1), PixelFromColor(color)}));
}

inline HBRUSH GdiState::CreateBrush(COLORREF color) {
  return static_cast<HBRUSH>(objects_.Add(Brush{PixelFromColor(color)}));
}

inline HGDIOBJ GdiState::Select(HDC dc, HGDIOBJ object) {
  DeviceContext* context = FindDC(dc);
  if (context == nullptr) return nullptr;
  ObjectRecord* record = objects_.Find(object);
  if (record == nullptr || record->Kind() == ObjectKind::Dc) return nullptr;
  const ObjectKind kind = record->Kind();
  if (kind == ObjectKind::Bitmap) [[unlikely]]
    return SelectBitmap(*context, *record);
  // Every context has a pen, a brush and a font. Selecting the one selected changes no count.
  ObjectRecord& previous = *context->SelectedRecord(kind);
  previous.selections -= 1;
  record->selections += 1;
  context->SetSelected(kind, record);
  return previous.handle;
}

inline bool GdiState::Delete(HGDIOBJ object) {
  ObjectRecord* record = objects_.Find(object);
  if (record == nullptr || record->Kind() == ObjectKind::Dc) return false;
  if (record->stock) return true;
  if (record->selections > 0) return false;
  objects_.Remove(*record);
  return true;
}

}  // namespace ce::gdi
