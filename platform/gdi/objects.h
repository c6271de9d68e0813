// The kinds of GDI object and the records of pens, brushes and bitmaps.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "gdi/surface.h"

namespace ce::gdi {

// The kinds a device context selects one of come first, in the order of their slots.
enum class ObjectKind { Bitmap, Pen, Brush, Dc };
inline constexpr int kSelectableKinds = 3;
inline constexpr int kObjectKinds = 4;

struct Pen {
  int style = PS_SOLID;  // PS_SOLID or PS_NULL
  int width = 1;         // in pixels, at least 1
  uint32_t pixel = 0;

  bool Draws() const { return style != PS_NULL; }
};

struct Brush {
  std::optional<uint32_t> pixel;  // none for the null brush, which paints nothing
};

struct Bitmap {
  Surface surface;
};

}  // namespace ce::gdi
