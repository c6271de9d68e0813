// Lines: the one-pixel line of the platform and the nib that a wider pen stamps along it.
#pragma once

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "gdi/canvas.h"

namespace ce::gdi {

// Visits the pixels of the one-pixel line from `a` to `b`: `a` is visited, `b` is not, and a
// line from a point to itself visits nothing. Steps go along the longer axis one pixel at a
// time; the other coordinate is the ideal one rounded to the nearest pixel, a tie going to the
// smaller coordinate, so that a line and its reverse cover the same pixels (but for the end
// points). Horizontal, vertical and 45-degree lines are exact.
template <class Visit>
void TraceLine(POINT a, POINT b, Visit&& visit) {
  const int64_t dx = int64_t{b.x} - a.x, dy = int64_t{b.y} - a.y;
  const int64_t steps = std::max(std::llabs(dx), std::llabs(dy));
  if (steps == 0) return;
  const bool alongX = std::llabs(dx) >= std::llabs(dy);
  const int64_t major = alongX ? dx : dy, minor = alongX ? dy : dx;
  const int64_t step = major > 0 ? 1 : -1;
  // The offset along the shorter axis after i steps is floor((2 i minor + steps - 1) /
  // (2 steps)): i * minor / steps rounded half down. It is kept as a quotient and a remainder
  // that each step moves on by 2 minor, which never exceeds the divisor.
  const int64_t divisor = 2 * steps, advance = 2 * minor;
  int64_t across = 0, remainder = steps - 1;
  int64_t along = 0;
  for (int64_t i = 0; i < steps; ++i) {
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

// Draws the path through `points` with a solid pen of `width` pixels: each segment is the
// one-pixel line of TraceLine and the nib is stamped on every pixel of it. A one-pixel pen leaves
// out each segment's end point, and a path whose segments all have zero length draws nothing. A
// wider pen has round ends on both points, as the platform's wide pens do: its nib is stamped on
// the end point too, and the turns of a path join without a notch. Pens up to
// SquareNib::kWidest pixels sweep a SquareNib, wider ones a Nib.
void StrokePath(const Canvas& canvas, std::span<const POINT> points, int width, uint32_t pixel);

}  // namespace ce::gdi
