// Where a device context draws: a surface seen through an origin and a clip rectangle.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdint>

#include "gdi/surface.h"

namespace ce::gdi {

// The overlap of two rectangles; an empty rectangle (right <= left or bottom <= top) if none.
inline RECT Intersect(const RECT& a, const RECT& b) {
  return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}
inline bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// How Canvas::Transfer combines a source pixel with the destination.
enum class TransferMode {
  Copy,     // the source pixel
  Invert,   // the source pixel inverted
  SkipKey,  // the source pixel, except that pixels of the key colour leave the destination alone
};

// Coordinates given to a canvas are the device context's own: (0, 0) lies at `origin` on the
// surface. Nothing outside the clip rectangle (surface coordinates, cut to the surface) changes.
// The surface must outlive the canvas.
class Canvas {
 public:
  Canvas(Surface& surface, POINT origin, RECT clip)
      : surface_(&surface), origin_(origin), clip_(Intersect(clip, surface.Bounds())) {}

  Surface& Target() const { return *surface_; }
  POINT Origin() const { return origin_; }
  // The clip rectangle in surface coordinates, within the surface.
  RECT Clip() const { return clip_; }

  // Sets the pixels of columns left..right-1 and rows top..bottom-1.
  void Fill(const RECT& rect, uint32_t pixel) const {
    const RECT v = Visible(rect);
    if (!IsEmpty(v)) FillVisible(v, pixel);
  }
  void Plot(int x, int y, uint32_t pixel) const { Fill(RECT{x, y, x + 1, y + 1}, pixel); }

  // Copies the rectangle `from` of `source` (in the source's surface coordinates) onto the
  // rectangle `to`. When the sizes differ, each destination pixel takes the source pixel under
  // its centre (nearest neighbour). Destination pixels whose source pixel lies outside the source
  // surface are left alone. The source may be this canvas's own surface.
  void Transfer(const RECT& to, const Surface& source, const RECT& from, TransferMode mode,
                uint32_t key = 0) const;

 private:
  // The part of a rectangle given in context coordinates that may change, in surface coordinates.
  RECT Visible(const RECT& rect) const {
    const RECT moved{rect.left + origin_.x, rect.top + origin_.y, rect.right + origin_.x,
                     rect.bottom + origin_.y};
    return Intersect(moved, clip_);
  }
  // Fills a rectangle of the surface that lies within the clip and is not empty.
  void FillVisible(const RECT& v, uint32_t pixel) const;

  Surface* surface_;
  POINT origin_;
  RECT clip_;
};


}  // namespace ce::gdi
