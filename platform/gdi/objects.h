// The kinds of GDI object and the records of pens, brushes, fonts and bitmaps.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "gdi/surface.h"
#include "text/font.h"

namespace ce::gdi {

// The kinds a device context selects one of come first, in the order of their slots.
enum class ObjectKind { Bitmap, Pen, Brush, Font, Dc };
inline constexpr int kSelectableKinds = 4;
inline constexpr int kObjectKinds = 5;

struct Pen {
  int style = PS_SOLID;  // PS_SOLID or PS_NULL
  int width = 1;         // in pixels, at least 1
  uint32_t pixel = 0;

  bool Draws() const { return style != PS_NULL; }
};

struct Brush {
  std::optional<uint32_t> pixel;  // none for the null brush, which paints nothing
};

// A logical font: the baked face nearest to what was asked for, and the lines drawn with it.
struct Font {
  text::Font face;
  bool underline = false;
  bool strikeOut = false;
};

struct Bitmap {
  Surface surface;
};

}  // namespace ce::gdi
