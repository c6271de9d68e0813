#include "gdi/device_context.h"

namespace ce::gdi {

DeviceContext::DeviceContext(Kind kind, Surface& target, POINT origin, RECT clip)
    : kind_(kind), canvas_(target, origin, clip) {}

DeviceContext DeviceContext::Memory(Surface& bitmap) {
  return DeviceContext(Kind::Memory, bitmap, POINT{0, 0}, bitmap.Bounds());
}

DeviceContext DeviceContext::OnSurface(Surface& target, POINT origin, RECT clip) {
  return DeviceContext(Kind::Surface, target, origin, clip);
}

void DeviceContext::Retarget(Surface& bitmap) {
  canvas_ = Canvas(bitmap, POINT{0, 0}, bitmap.Bounds());
}

}  // namespace ce::gdi
