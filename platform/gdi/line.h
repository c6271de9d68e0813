// Lines: the one-pixel line of the platform and the nib that a wider pen stamps along it.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "gdi/canvas.h"

namespace ce::gdi {

namespace detail {
// a / b rounded towards minus infinity, for b > 0.
constexpr int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
}  // namespace detail

// Visits the pixels of the one-pixel line from `a` to `b`: `a` is visited, `b` is not, and a
// line from a point to itself visits nothing. Steps go along the longer axis one pixel at a
// time; the other coordinate is the ideal one rounded to the nearest pixel, a tie going to the
// smaller coordinate, so that a line and its reverse cover the same pixels (but for the end
// points). Horizontal, vertical and 45-degree lines are exact.
template <class Visit>
void TraceLine(POINT a, POINT b, Visit&& visit) {
  const int64_t dx = int64_t{b.x} - a.x, dy = int64_t{b.y} - a.y;
  const int64_t steps = std::max(std::llabs(dx), std::llabs(dy));
  const bool alongX = std::llabs(dx) >= std::llabs(dy);
  for (int64_t i = 0; i < steps; ++i) {
    // The offset along the shorter axis: i * minor / steps, rounded half down.
    const int64_t minor = alongX ? dy : dx;
    const int64_t across = detail::FloorDiv(2 * i * minor + steps - 1, 2 * steps);
    const int64_t along = alongX ? (dx > 0 ? i : -i) : (dy > 0 ? i : -i);
    if (alongX)
      visit(static_cast<int>(a.x + along), static_cast<int>(a.y + across));
    else
      visit(static_cast<int>(a.x + across), static_cast<int>(a.y + along));
  }
}

// The pixels a solid pen covers around each pixel of its line: a disc as wide as the pen.
// A pen of odd width is centred on the line's pixel; for an even width the disc is centred on
// that pixel's top-left corner, so the extra column lies to the left and the extra row above
// (a 2-pixel pen covers the line's pixel and the one left of it or above it). Up to 3 pixels the
// disc is the whole square.
class Nib {
 public:
  explicit Nib(int width);

  // Stamps the nib centred on (x, y) of the canvas.
  void Stamp(const Canvas& canvas, int x, int y, uint32_t pixel) const;

 private:
  struct Span {
    int dy, dx0, dx1;  // row offset and its columns dx0..dx1-1
  };
  std::vector<Span> spans_;
};

// Draws the path through `points` with a solid pen of `width` pixels: each segment is the
// one-pixel line of TraceLine, its end point left out, and the nib is stamped on every pixel of
// it. A wide line thus follows the pixels of the one-pixel line, as the platform's pens (all
// cosmetic) do. Its ends have the nib's shape, centred on the start point and on the last pixel
// before the end point, and the turns of a path join without a notch. A path whose segments all
// have zero length draws nothing.
void StrokePath(const Canvas& canvas, std::span<const POINT> points, int width, uint32_t pixel);

}  // namespace ce::gdi
