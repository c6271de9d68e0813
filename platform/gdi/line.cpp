#include "gdi/line.h"

#include <cmath>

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

__extension__ using Wide = unsigned __int128;

// floor(sqrt(n / d)) for d > 0, n / d below 2^64.
int64_t FloorRoot(Wide n, Wide d) {
  const auto q = static_cast<uint64_t>(n / d);
  auto root = static_cast<uint64_t>(std::sqrt(static_cast<double>(q)));
  while (root > 0 && root * root > q) --root;
  while ((root + 1) * (root + 1) <= q) ++root;
  return static_cast<int64_t>(root);
}

}  // namespace

BandSides BandOffsets(POINT a, POINT b, int width) {
  const int64_t dx = int64_t{b.x} - a.x, dy = int64_t{b.y} - a.y;
  // The normal (dy, -dx), turned to point right.
  int64_t nx = dy, ny = -dx;
  if (nx < 0 || (nx == 0 && ny < 0)) {
    nx = -nx;
    ny = -ny;
  }
  auto square = [](int64_t v) {
    const auto size = static_cast<Wide>(v < 0 ? -v : v);
    return size * size;
  };
  const Wide length2 = square(dx) + square(dy);
  const auto w2 = static_cast<Wide>(int64_t{width} * width);
  // One coordinate n of the normal, scaled to width / 2: its size is v = width |n| / (2 length),
  // floor(v) + 1 on its own side and floor(v + 1/2) = (floor(2 v) + 1) / 2 on the other.
  struct Rounded {
    LONG own, other;
  };
  auto round = [&](int64_t n) {
    const Wide scaled = w2 * square(n);
    const int64_t beyond = FloorRoot(scaled, 4 * length2) + 1;
    const int64_t nearest = (FloorRoot(scaled, length2) + 1) / 2;
    const int64_t sign = n > 0 ? 1 : -1;
    return Rounded{static_cast<LONG>(sign * beyond), static_cast<LONG>(-sign * nearest)};
  };
  const Rounded x = round(nx), y = round(ny);
  return BandSides{POINT{x.own, y.own}, POINT{x.other, y.other}};
}

namespace {

// Slanted segments are rare among what is drawn most; out of line, they leave the loop over
// straight ones few registers to save.
template <class AnyNib>
[[gnu::noinline]] void StrokeSlanted(const Canvas& canvas, POINT a, POINT b, const AnyNib& nib,
                                     int width, uint32_t pixel) {
  // Only the rows (and for a one-pixel pen the columns) the clip holds, in the context's
  // coordinates.
  const RECT clip = canvas.Clip();
  const POINT origin = canvas.Origin();
  if (width <= 1) {
    const bool alongX = std::llabs(int64_t{b.x} - a.x) >= std::llabs(int64_t{b.y} - a.y);
    const int64_t lo = alongX ? clip.left - origin.x : clip.top - origin.y;
    const int64_t hi = alongX ? clip.right - origin.x : clip.bottom - origin.y;
    TraceLine(a, b, [&](int x, int y) { canvas.Plot(x, y, pixel); }, lo, hi);
    return;
  }
  ScanBand(a, b, width, clip.top - origin.y, clip.bottom - origin.y,
           [&](int y, int x0, int x1) { canvas.Fill(RECT{x0, y, x1, y + 1}, pixel); });
  nib.Stamp(canvas, a.x, a.y, pixel);
  nib.Stamp(canvas, b.x, b.y, pixel);
}

template <class AnyNib>
void StrokeWith(const Canvas& canvas, std::span<const POINT> points, const AnyNib& nib, int width,
                uint32_t pixel) {
  // Whether each segment covers its end point as well.
  const int end = width > 1 ? 1 : 0;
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
      StrokeSlanted(canvas, a, b, nib, width, pixel);
    }
  }
}

// Kept apart from the narrow pens' path, which then needs neither the round nib's rows on its
// stack nor the registers that sweeping them takes.
[[gnu::noinline]] void StrokeWide(const Canvas& canvas, std::span<const POINT> points, int width,
                                  uint32_t pixel) {
  StrokeWith(canvas, points, Nib(width), width, pixel);
}

}  // namespace

void StrokePath(const Canvas& canvas, std::span<const POINT> points, int width, uint32_t pixel) {
  if (width <= SquareNib::kWidest)
    StrokeWith(canvas, points, SquareNib(width), width, pixel);
  else
    StrokeWide(canvas, points, width, pixel);
}

}  // namespace ce::gdi
