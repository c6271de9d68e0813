#include "gdi/inspect.h"

#include "device/device.h"
#include "gdi/gdi_state.h"

namespace ce::gdi {

namespace {

GdiState& Gdi() { return Device::Current().Gdi(); }

// The surface behind a bitmap or a context, and where the handle's (0, 0) lies on it.
std::optional<std::pair<const Surface*, POINT>> SurfaceOf(HANDLE handle) {
  if (auto* bitmap = Gdi().Objects().Find<Bitmap>(handle))
    return std::pair{&bitmap->surface, POINT{0, 0}};
  if (DeviceContext* dc = Gdi().FindDC(static_cast<HDC>(handle))) {
    Canvas canvas = dc->Target();
    return std::pair{&canvas.Target(), canvas.Origin()};
  }
  return std::nullopt;
}

}  // namespace

int LiveObjectCount(ObjectKind kind) { return Gdi().Objects().Count(kind); }

int LiveObjectCount() { return Gdi().Objects().Count(); }

std::optional<ObjectKind> ObjectKindOf(HANDLE handle) {
  const ObjectRecord* record = Gdi().Objects().Find(handle);
  if (record == nullptr) return std::nullopt;
  return record->Kind();
}

bool IsStockObject(HGDIOBJ object) {
  const ObjectRecord* record = Gdi().Objects().Find(object);
  return record != nullptr && record->stock;
}

HGDIOBJ SelectedObject(HDC dc, ObjectKind kind) {
  DeviceContext* context = Gdi().FindDC(dc);
  if (context == nullptr || static_cast<int>(kind) >= kSelectableKinds) return nullptr;
  return context->Selected(kind);
}

std::optional<uint32_t> PixelAt(HANDLE bitmapOrDc, int x, int y) {
  auto found = SurfaceOf(bitmapOrDc);
  if (!found) return std::nullopt;
  const auto [surface, origin] = *found;
  const int sx = x + origin.x, sy = y + origin.y;
  if (!surface->Contains(sx, sy)) return std::nullopt;
  return surface->At(sx, sy);
}

std::optional<Surface> CopyPixels(HANDLE bitmapOrDc) {
  auto found = SurfaceOf(bitmapOrDc);
  if (!found) return std::nullopt;
  return *found->first;
}

}  // namespace ce::gdi
