// Where a device context draws: a surface seen through an origin and a clip rectangle.
#pragma once

#include <windows.h>

#include <cstdint>

#include "gdi/surface.h"

namespace ce::gdi {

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
  Canvas(Surface& surface, POINT origin, RECT clip);

  Surface& Target() const { return *surface_; }
  POINT Origin() const { return origin_; }
  // The clip rectangle in surface coordinates, within the surface.
  RECT Clip() const { return clip_; }

  // Sets the pixels of columns left..right-1 and rows top..bottom-1.
  void Fill(const RECT& rect, uint32_t pixel) const;
  void Plot(int x, int y, uint32_t pixel) const { Fill(RECT{x, y, x + 1, y + 1}, pixel); }

  // Copies the rectangle `from` of `source` (in the source's surface coordinates) onto the
  // rectangle `to`. When the sizes differ, each destination pixel takes the source pixel under
  // its centre (nearest neighbour). Destination pixels whose source pixel lies outside the source
  // surface are left alone. The source may be this canvas's own surface.
  void Transfer(const RECT& to, const Surface& source, const RECT& from, TransferMode mode,
                uint32_t key = 0) const;

 private:
  // The part of a rectangle given in context coordinates that may change, in surface coordinates.
  RECT Visible(const RECT& rect) const;

  Surface* surface_;
  POINT origin_;
  RECT clip_;
};

// The overlap of two rectangles; an empty rectangle (right <= left or bottom <= top) if none.
RECT Intersect(const RECT& a, const RECT& b);
bool IsEmpty(const RECT& r);

}  // namespace ce::gdi
