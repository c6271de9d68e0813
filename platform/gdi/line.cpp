#include "gdi/line.h"

namespace ce::gdi {

void Nib::Round(int width) {
  if (width > kInlineRows) wide_.resize(static_cast<size_t>(width));
  Span* rows = wide_.empty() ? inline_.data() : wide_.data();
  for (int dy = Lo(); dy <= Hi(); ++dy) {
    // The disc is symmetric about the centre: find the leftmost column inside it on this row.
    int dx0 = Lo();
    while (dx0 <= Hi() && !Inside(width, dx0, dy)) ++dx0;
    const int dx1 = Lo() + Hi() - dx0 + 1;  // the mirror image of dx0, plus one
    if (dx1 > dx0) rows[rows_++] = Span{dy, dx0, dx1};
  }
}

void Nib::SweepRound(const Canvas& canvas, const RECT& centres, uint32_t pixel) const {
  // Row dy of the nib, stamped on every centre, covers one rectangle: the centres' rectangle
  // moved by dy and widened by the row's columns.
  for (const Span& s : Rows())
    canvas.Fill(RECT{centres.left + s.dx0, centres.top + s.dy, centres.right - 1 + s.dx1,
                     centres.bottom + s.dy},
                pixel);
}

namespace {

// Slanted segments are rare among what is drawn most; out of line, they leave the loop over
// straight ones few registers to save.
template <class AnyNib>
[[gnu::noinline]] void StrokeSlanted(const Canvas& canvas, POINT a, POINT b, const AnyNib& nib,
                                     bool withEnd, uint32_t pixel) {
  TraceLine(a, b, [&](int x, int y) { nib.Stamp(canvas, x, y, pixel); });
  if (withEnd) nib.Stamp(canvas, b.x, b.y, pixel);
}

// `withEnd`: whether each segment covers its end point as well.
template <class AnyNib>
void StrokeWith(const Canvas& canvas, std::span<const POINT> points, const AnyNib& nib,
                bool withEnd, uint32_t pixel) {
  const int end = withEnd ? 1 : 0;
  for (size_t i = 1; i < points.size(); ++i) {
    const POINT a = points[i - 1], b = points[i];
    // The pixels of a horizontal or vertical segment form a rectangle one pixel thick.
    if (a.y == b.y && a.x != b.x) {
      nib.Sweep(canvas,
                a.x < b.x ? RECT{a.x, a.y, b.x + end, a.y + 1}
                          : RECT{b.x + 1 - end, a.y, a.x + 1, a.y + 1},
                pixel);
    } else if (a.x == b.x && a.y != b.y) {
      nib.Sweep(canvas,
                a.y < b.y ? RECT{a.x, a.y, a.x + 1, b.y + end}
                          : RECT{a.x, b.y + 1 - end, a.x + 1, a.y + 1},
                pixel);
    } else {
      StrokeSlanted(canvas, a, b, nib, withEnd, pixel);
    }
  }
}

// Kept apart from the narrow pens' path, which then needs neither the round nib's rows on its
// stack nor the registers that sweeping them takes.
[[gnu::noinline]] void StrokeWide(const Canvas& canvas, std::span<const POINT> points, int width,
                                  uint32_t pixel) {
  StrokeWith(canvas, points, Nib(width), true, pixel);
}

}  // namespace

void StrokePath(const Canvas& canvas, std::span<const POINT> points, int width, uint32_t pixel) {
  if (width <= SquareNib::kWidest)
    StrokeWith(canvas, points, SquareNib(width), width > 1, pixel);
  else
    StrokeWide(canvas, points, width, pixel);
}

}  // namespace ce::gdi
