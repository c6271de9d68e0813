#include "gdi/line.h"

namespace ce::gdi {

Nib::Nib(int width) {
  width = std::max(width, 1);
  // Offsets run lo..hi on both axes; the disc's centre is (lo + hi) / 2 and its diameter
  // `width`. Work in doubled units to stay in integers.
  const int lo = -(width / 2), hi = (width - 1) / 2;
  const int centre2 = lo + hi;
  const int64_t radius2Squared = int64_t{width} * width;
  for (int dy = lo; dy <= hi; ++dy) {
    // The disc is symmetric about the centre: find the leftmost column inside it on this row.
    const int64_t ey = 2 * dy - centre2;
    int dx0 = lo;
    while (dx0 <= hi && (2 * dx0 - centre2) * (2 * dx0 - centre2) + ey * ey > radius2Squared)
      ++dx0;
    const int dx1 = centre2 - dx0 + 1;  // the mirror image of dx0, plus one
    if (dx1 > dx0) spans_.push_back(Span{dy, dx0, dx1});
  }
}

void Nib::Stamp(const Canvas& canvas, int x, int y, uint32_t pixel) const {
  for (const Span& s : spans_) canvas.Fill(RECT{x + s.dx0, y + s.dy, x + s.dx1, y + s.dy + 1}, pixel);
}

void StrokePath(const Canvas& canvas, std::span<const POINT> points, int width, uint32_t pixel) {
  const Nib nib(width);
  for (size_t i = 1; i < points.size(); ++i)
    TraceLine(points[i - 1], points[i],
              [&](int x, int y) { nib.Stamp(canvas, x, y, pixel); });
}

}  // namespace ce::gdi
