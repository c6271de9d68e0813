#include "gdi/gdi_state.h"

#include <algorithm>

#include "gdi/color.h"

namespace ce::gdi {

namespace {

// The largest bitmap the device makes: 64 MB of pixels.
constexpr int64_t kMaxBitmapPixels = int64_t{1} << 24;

bool BitmapSizeOk(int width, int height) {
  return width > 0 && height > 0 && int64_t{width} * height <= kMaxBitmapPixels;
}

template <class Handle>
Handle As(HGDIOBJ object) {
  return static_cast<Handle>(object);
}

}  // namespace

GdiState::GdiState() {
  const auto brush = [this](uint32_t pixel) { return objects_.AddStock(Brush{pixel}); };
  const auto pen = [this](int style, uint32_t pixel) {
    return objects_.AddStock(Pen{style, 1, pixel});
  };
  stock_[WHITE_BRUSH] = brush(0xFFFFFF);
  stock_[LTGRAY_BRUSH] = brush(0xC0C0C0);
  stock_[GRAY_BRUSH] = brush(0x808080);
  stock_[DKGRAY_BRUSH] = brush(0x404040);
  stock_[BLACK_BRUSH] = brush(0x000000);
  stock_[NULL_BRUSH] = objects_.AddStock(Brush{std::nullopt});
  stock_[WHITE_PEN] = pen(PS_SOLID, 0xFFFFFF);
  stock_[BLACK_PEN] = pen(PS_SOLID, 0x000000);
  stock_[NULL_PEN] = pen(PS_NULL, 0x000000);
  stock_[SYSTEM_FONT] = objects_.AddStock(Font{text::Font::System()});
  // On the platform this bitmap is monochrome; here every bitmap is 32-bit.
  stockBitmap_ = As<HBITMAP>(objects_.AddStock(Bitmap{Surface(1, 1)}));
}

GdiState::~GdiState() = default;

HGDIOBJ GdiState::StockObject(int index) const {
  return index >= 0 && index < kStockObjects ? stock_[static_cast<size_t>(index)] : nullptr;
}

HDC GdiState::AddContext(DeviceContext context) {
  for (int index : {BLACK_PEN, WHITE_BRUSH, SYSTEM_FONT}) {
    ObjectRecord* record = objects_.Find(stock_[index]);
    context.SetSelected(record->Kind(), record);
  }
  HDC dc = As<HDC>(objects_.Add(std::move(context)));
  if (dc == nullptr) return nullptr;
  const DeviceContext& added = *FindDC(dc);
  for (int k = 0; k < kSelectableKinds; ++k)
    if (ObjectRecord* record = added.SelectedRecord(static_cast<ObjectKind>(k)))
      record->selections += 1;
  return dc;
}

HDC GdiState::CreateMemoryDC() {
  ObjectRecord* bitmap = objects_.Find(stockBitmap_);
  auto context = DeviceContext::Memory(bitmap->As<Bitmap>()->surface);
  context.SetSelected(ObjectKind::Bitmap, bitmap);
  return AddContext(std::move(context));
}

HDC GdiState::CreateSurfaceDC(Surface& surface, POINT origin, RECT clip) {
  return AddContext(DeviceContext::OnSurface(surface, origin, clip));
}

bool GdiState::RemoveContext(HDC dc, DeviceContext::Kind kind) {
  ObjectRecord* record = objects_.Find(dc);
  DeviceContext* context = record != nullptr ? record->As<DeviceContext>() : nullptr;
  if (context == nullptr || context->GetKind() != kind) return false;
  for (int k = 0; k < kSelectableKinds; ++k)
    if (ObjectRecord* selected = context->SelectedRecord(static_cast<ObjectKind>(k)))
      selected->selections -= 1;
  objects_.Remove(*record);
  return true;
}

bool GdiState::DeleteMemoryDC(HDC dc) { return RemoveContext(dc, DeviceContext::Kind::Memory); }

bool GdiState::ReleaseSurfaceDC(HDC dc) { return RemoveContext(dc, DeviceContext::Kind::Surface); }

HBITMAP GdiState::CreateBitmap(int width, int height) {
  if (!BitmapSizeOk(width, height)) return nullptr;
  return As<HBITMAP>(objects_.Add(Bitmap{Surface(width, height)}));
}

HBITMAP GdiState::CreateBitmapFromPixels(int width, int height, const uint32_t* pixels) {
  if (!BitmapSizeOk(width, height) || pixels == nullptr) return nullptr;
  Surface surface;
  surface.width = width;
  surface.height = height;
  surface.pixels.assign(pixels, pixels + int64_t{width} * height);
  for (uint32_t& p : surface.pixels) p &= 0xFFFFFFu;
  return As<HBITMAP>(objects_.Add(Bitmap{std::move(surface)}));
}

HGDIOBJ GdiState::SelectBitmap(DeviceContext& context, ObjectRecord& bitmap) {
  if (!context.IsMemory()) return nullptr;
  ObjectRecord& previous = *context.SelectedRecord(ObjectKind::Bitmap);
  if (&previous == &bitmap) return previous.handle;
  // A bitmap is drawn into through one context at a time; the stock bitmap is shared.
  if (!bitmap.stock && bitmap.selections > 0) return nullptr;
  context.Retarget(bitmap.Get<Bitmap>().surface);
  previous.selections -= 1;
  bitmap.selections += 1;
  context.SetSelected(ObjectKind::Bitmap, &bitmap);
  return previous.handle;
}

HFONT GdiState::CreateFont(const LOGFONTW& request) {
  return As<HFONT>(objects_.Add(Font{text::Font::Match(request.lfHeight, request.lfWeight),
                                     request.lfUnderline != 0, request.lfStrikeOut != 0}));
}

}  // namespace ce::gdi
