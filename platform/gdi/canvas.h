// Where a device context draws: a surface seen through an origin and a clip rectangle.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

#include "gdi/surface.h"

namespace ce::gdi {

// The overlap of two rectangles; an empty rectangle (right <= left or bottom <= top) if none.
inline RECT Intersect(const RECT& a, const RECT& b) {
  return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}
inline bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
// The pixels an inverted rectangle covers, as fills and transfers take it: along an axis whose
// sides are inverted, the pixels from the smaller side plus one to the larger one, both
// included (10 to 6 covers 7 to 10, the pixels of 6 to 10 moved by one).
inline RECT Normalised(const RECT& r) {
  const auto axis = [](LONG from, LONG to, LONG& lo, LONG& hi) {
    if (from <= to) {
      lo = from;
      hi = to;
    } else {  // from > to, so to + 1 cannot overflow; from + 1 is held at the range's end
      lo = to + 1;
      hi = from < std::numeric_limits<LONG>::max() ? from + 1 : from;
    }
  };
  RECT n;
  axis(r.left, r.right, n.left, n.right);
  axis(r.top, r.bottom, n.top, n.bottom);
  return n;
}

// How Canvas::Transfer combines a source pixel with the destination.
enum class TransferMode {
  Copy,     // the source pixel
  Invert,   // the source pixel inverted
  SkipKey,  // the source pixel, except that pixels of the key colour leave the destination alone
};

// Coordinates given to a canvas are the device context's own: (0, 0) lies at `origin` on the
// surface. Nothing outside the clip rectangle (surface coordinates, cut to the surface) changes.
// The surface must outlive the canvas, and keep its size and its pixels where they are.
class Canvas {
 public:
  Canvas(Surface& surface, POINT origin, RECT clip)
      : surface_(&surface),
        pixels_(surface.pixels.data()),
        stride_(surface.width),
        originOffset_(ptrdiff_t{origin.y} * surface.width + origin.x),
        origin_(origin),
        reach_(Moved(Intersect(clip, surface.Bounds()), -origin.x, -origin.y)) {}

  Surface& Target() const { return *surface_; }
  POINT Origin() const { return origin_; }
  // The clip rectangle in surface coordinates, within the surface.
  RECT Clip() const { return Moved(reach_, origin_.x, origin_.y); }

  // Sets the pixels of columns left..right-1 and rows top..bottom-1.
  void Fill(const RECT& rect, uint32_t pixel) const {
    const int left = std::max(rect.left, reach_.left), top = std::max(rect.top, reach_.top);
    const int right = std::min(rect.right, reach_.right);
    const int bottom = std::min(rect.bottom, reach_.bottom);
    if (left < right && top < bottom) FillVisible(left, top, right, bottom, pixel);
  }
  void Plot(int x, int y, uint32_t pixel) const { Fill(RECT{x, y, x + 1, y + 1}, pixel); }

  // Copies the rectangle `from` of `source` (in the source's surface coordinates) onto the
  // rectangle `to`. When the sizes differ, each destination pixel takes the source pixels the
  // platform's stretching gives it (see StretchSpans in canvas.cpp), combined. Destination
  // pixels whose source pixels all lie outside the source surface (all of them when `from` is
  // empty) take the `outside` pixel as if the source had it there (so a key of its colour leaves
  // them alone), or are left alone without one.
  // The source may be this canvas's own surface.
  void Transfer(const RECT& to, const Surface& source, const RECT& from, TransferMode mode,
                uint32_t key = 0, std::optional<uint32_t> outside = std::nullopt) const;

 private:
  static RECT Moved(const RECT& r, int dx, int dy) {
    return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
  }
  // Fills a rectangle (in context coordinates) that lies within the clip and is not empty.
  void FillVisible(int left, int top, int right, int bottom, uint32_t pixel) const;

  Surface* surface_;
  uint32_t* pixels_;  // the surface's
  ptrdiff_t stride_;  // the surface's width
  ptrdiff_t originOffset_;  // of the origin's pixel from the first
  POINT origin_;
  RECT reach_;  // the clip rectangle in context coordinates
};

}  // namespace ce::gdi
