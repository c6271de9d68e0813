// Lines: the one-pixel line of the platform, the nib a wider pen stamps, and the band it covers
// along a slanted segment.
#pragma once

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "gdi/canvas.h"

namespace ce::gdi {

// Visits the pixels of the one-pixel line from `a` to `b`: `a` is visited, `b` is not, and a
// line from a point to itself visits nothing. Steps go along the longer axis one pixel at a
// time; the other coordinate is the ideal one rounded to the nearest pixel, a tie going to the
// smaller coordinate, so that a line and its reverse cover the same pixels (but for the end
// points). Horizontal, vertical and 45-degree lines are exact.
// Only the pixels whose coordinate along the longer axis lies in lo..hi-1 are visited, so that a
// line reaching far past what is drawn costs no more than the part drawn.
template <class Visit>
void TraceLine(POINT a, POINT b, Visit&& visit, int64_t lo = std::numeric_limits<int64_t>::min(),
               int64_t hi = std::numeric_limits<int64_t>::max()) {
  const int64_t dx = int64_t{b.x} - a.x, dy = int64_t{b.y} - a.y;
  const int64_t steps = std::max(std::llabs(dx), std::llabs(dy));
  if (steps == 0) return;
  const bool alongX = std::llabs(dx) >= std::llabs(dy);
  const int64_t major = alongX ? dx : dy, minor = alongX ? dy : dx;
  const int64_t step = major > 0 ? 1 : -1;
  // The steps i in first..last-1 whose coordinate start + i * step lies in lo..hi-1.
  const int64_t start = alongX ? a.x : a.y;
  int64_t first = 0, last = steps;
  if (step > 0) {
    if (lo > start) first = lo - start;
    if (hi < start + steps) last = hi - start;
  } else {
    if (hi <= start) first = start - hi + 1;
    if (lo > start - steps) last = start - lo + 1;
  }
  if (first >= last) return;
  // The offset along the shorter axis after i steps is floor((2 i minor + steps - 1) /
  // (2 steps)): i * minor / steps rounded half down. It is kept as a quotient and a remainder
  // that each step moves on by 2 minor, which never exceeds the divisor.
  const int64_t divisor = 2 * steps, advance = 2 * minor;
  __extension__ using Wide = __int128;
  const Wide n = Wide{2} * first * minor + steps - 1;
  Wide q = n / divisor;
  if (n % divisor < 0) --q;  // floor, for a negative numerator
  int64_t across = static_cast<int64_t>(q);
  int64_t remainder = static_cast<int64_t>(n - q * divisor);
  int64_t along = first * step;
  for (int64_t i = first; i < last; ++i) {
    if (alongX)
      visit(static_cast<int>(a.x + along), static_cast<int>(a.y + across));
    else
      visit(static_cast<int>(a.x + across), static_cast<int>(a.y + along));
    along += step;
    remainder += advance;
    if (remainder >= divisor) {
      remainder -= divisor;
      ++across;
    } else if (remainder < 0) {
      remainder += divisor;
      --across;
    }
  }
}

// The nib of a pen up to 2 pixels wide, a whole square: its offsets run lo..hi on both axes, and
// a sweep of it is one fill. A pen of odd width is centred on the line's pixel; for an even width
// the extra column lies to the left and the extra row above (a 2-pixel pen covers the line's
// pixel and the ones left of it and above it).
class SquareNib {
 public:
  static constexpr int kWidest = 2;

  explicit SquareNib(int width)
      : lo_(-(std::max(width, 1) / 2)), hi_((std::max(width, 1) - 1) / 2) {}

  int Lo() const { return lo_; }
  int Hi() const { return hi_; }

  // Stamps the nib centred on (x, y) of the canvas.
  void Stamp(const Canvas& canvas, int x, int y, uint32_t pixel) const {
    Sweep(canvas, RECT{x, y, x + 1, y + 1}, pixel);
  }
  // Stamps the nib centred on every pixel of `centres` (columns left..right-1, rows
  // top..bottom-1).
  void Sweep(const Canvas& canvas, const RECT& centres, uint32_t pixel) const {
    canvas.Fill(
        RECT{centres.left + lo_, centres.top + lo_, centres.right + hi_, centres.bottom + hi_},
        pixel);
  }

 private:
  int lo_, hi_;
};

// The pixels a solid pen of any width covers around each pixel of its line: the platform's disc
// as wide as the pen, centred as the square of SquareNib is. Up to SquareNib::kWidest pixels it
// is that whole square; from 3 pixels on its corners are cut (a 3-pixel pen covers a cross of
// five pixels).
class Nib {
 public:
  explicit Nib(int width) : square_(width) {
    width = std::max(width, 1);
    if (!CornerInside(width)) Round(width);
  }

  // Stamps the nib centred on (x, y) of the canvas.
  void Stamp(const Canvas& canvas, int x, int y, uint32_t pixel) const {
    Sweep(canvas, RECT{x, y, x + 1, y + 1}, pixel);
  }
  // Stamps the nib centred on every pixel of `centres` (columns left..right-1, rows
  // top..bottom-1): one fill for a square nib, one for each row of a round one.
  void Sweep(const Canvas& canvas, const RECT& centres, uint32_t pixel) const {
    if (rows_ == 0)
      square_.Sweep(canvas, centres, pixel);
    else
      SweepRound(canvas, centres, pixel);
  }

 private:
  struct Span {
    int dy, dx0, dx1;  // row offset and its columns dx0..dx1-1
  };

  // Offsets run lo..hi on both axes; the disc's centre is (lo + hi) / 2. In doubled units the
  // platform's disc holds the offsets (dx, dy) with
  // (2 dx - lo - hi)^2 + (2 dy - lo - hi)^2 < width^2 - 2, a little less than the pen's width.
  bool Inside(int width, int dx, int dy) const {
    const int64_t ex = 2 * dx - (Lo() + Hi()), ey = 2 * dy - (Lo() + Hi());
    return ex * ex + ey * ey < int64_t{width} * width - 2;
  }
  // With its corner inside, the disc is the whole square (as it is up to 2 pixels).
  bool CornerInside(int width) const { return Inside(width, Lo(), Lo()); }
  // Finds the columns of every row of a disc that is not the whole square.
  void Round(int width);
  void SweepRound(const Canvas& canvas, const RECT& centres, uint32_t pixel) const;

  int Lo() const { return square_.Lo(); }
  int Hi() const { return square_.Hi(); }
  std::span<const Span> Rows() const {
    return {wide_.empty() ? inline_.data() : wide_.data(), static_cast<size_t>(rows_)};
  }

  // The rows of a round nib up to this wide are kept here, those of wider ones on the heap.
  static constexpr int kInlineRows = 32;

  SquareNib square_;
  int rows_ = 0;  // 0 for a square nib
  std::array<Span, kInlineRows> inline_;
  std::vector<Span> wide_;
};

// The two sides of the band that a pen wider than one pixel covers along a slanted segment,
// as offsets from its end points: whole-pixel steps across the segment, about half the pen's
// width each way. The normal of length width / 2 that points to the right (x > 0) is rounded on
// its own side to the next whole number beyond each coordinate (a whole one moves one further)
// and on the other side to the nearest, a half away from zero: a 2-pixel pen's band from (0, 0)
// to (16, 5) has its sides through (1, -1) and (0, 1), at 45 degrees it covers 4 pixels a row.
struct BandSides {
  POINT right, left;  // the side the normal points to, and the other
};
BandSides BandOffsets(POINT a, POINT b, int width);

// Visits the rows of the band of a pen `width` > 1 pixels wide along the slanted segment from
// `a` to `b` (not its ends, which the nib covers), rows top..bottom-1 of it only: the
// parallelogram of the end points moved by BandOffsets, filled as the platform fills a polygon.
// Pixel centres lie on whole coordinates; a row holds the pixels from the left side's crossing
// up to, not including, the right side's, and a side holds the rows from its upper end to, not
// including, its lower one. `visit(y, x0, x1)` gets the columns x0..x1-1 of row y. A segment of
// no length has no band.
template <class Visit>
void ScanBand(POINT a, POINT b, int width, int top, int bottom, Visit&& visit) {
  if (a.x == b.x && a.y == b.y) return;
  const BandSides sides = BandOffsets(a, b, width);
  const std::array<POINT, 4> corners{POINT{a.x + sides.right.x, a.y + sides.right.y},
                                     POINT{b.x + sides.right.x, b.y + sides.right.y},
                                     POINT{b.x + sides.left.x, b.y + sides.left.y},
                                     POINT{a.x + sides.left.x, a.y + sides.left.y}};
  int64_t first = corners[0].y, last = corners[0].y;
  for (const POINT& c : corners) {
    first = std::min<int64_t>(first, c.y);
    last = std::max<int64_t>(last, c.y);
  }
  first = std::max<int64_t>(first, top);
  last = std::min<int64_t>(last, bottom);
  for (int64_t y = first; y < last; ++y) {
    // The band is convex: a row crosses two of its sides, or none.
    int64_t x0 = 0, x1 = 0;
    int crossings = 0;
    for (size_t i = 0; i < corners.size(); ++i) {
      POINT p = corners[i], q = corners[(i + 1) % corners.size()];
      if (p.y > q.y) std::swap(p, q);
      if (y < p.y || y >= q.y) continue;
      // The first whole column at or right of the side: p.x + ceil(run * rise / height).
      const int64_t height = int64_t{q.y} - p.y;
      __extension__ const __int128 along = static_cast<__int128>(int64_t{q.x} - p.x) * (y - p.y);
      __extension__ __int128 column = along / height;
      if (column * height < along) ++column;
      const int64_t x = p.x + static_cast<int64_t>(column);
      if (crossings++ == 0) {
        x0 = x1 = x;
      } else {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
      }
    }
    constexpr int64_t kLeast = std::numeric_limits<int>::min(),
                      kMost = std::numeric_limits<int>::max();
    if (crossings == 2 && x1 > x0)
      visit(static_cast<int>(y), static_cast<int>(std::clamp(x0, kLeast, kMost)),
            static_cast<int>(std::clamp(x1, kLeast, kMost)));
  }
}

// Draws the path through `points` with a solid pen of `width` pixels. A one-pixel pen draws each
// segment's one-pixel line of TraceLine, its end point left out, and a path whose segments all
// have zero length draws nothing. A wider pen has round ends on both points, as the platform's
// wide pens do: its nib is stamped on both end points of each segment, so the turns of a path
// join without a notch, and between them a horizontal or vertical segment sweeps the nib along
// it while a slanted one covers its band (ScanBand). Pens up to SquareNib::kWidest pixels have a
// SquareNib, wider ones a Nib.
void StrokePath(const Canvas& canvas, std::span<const POINT> points, int width, uint32_t pixel);

}  // namespace ce::gdi
