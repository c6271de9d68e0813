#include "gdi/device_context.h"

#include "gdi/object_table.h"

namespace ce::gdi {

DeviceContext::DeviceContext(Kind kind, Surface& target, POINT origin, RECT clip)
    : kind_(kind), canvas_(target, origin, clip) {}

DeviceContext DeviceContext::Memory(Surface& bitmap) {
  return DeviceContext(Kind::Memory, bitmap, POINT{0, 0}, bitmap.Bounds());
}

DeviceContext DeviceContext::OnSurface(Surface& target, POINT origin, RECT clip) {
  return DeviceContext(Kind::Surface, target, origin, clip);
}

HGDIOBJ DeviceContext::Selected(ObjectKind kind) const {
  const ObjectRecord* record = SelectedRecord(kind);
  return record != nullptr ? record->handle : nullptr;
}

void DeviceContext::Retarget(Surface& bitmap) {
  canvas_ = Canvas(bitmap, POINT{0, 0}, bitmap.Bounds());
}

}  // namespace ce::gdi
