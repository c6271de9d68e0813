#include "gdi/canvas.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace ce::gdi {

namespace {

// Fills `rows` rows (at least one) from `row` on, a stride apart, each `width` pixels long, with
// `kStores` stores of `kUnit` pixels at offsets that overlap as much as they must: no loop along
// the row. Cells and lines are a few pixels wide, where a loop that ends pixel by pixel costs
// more than the pixels. The width lies in kUnit * (kStores - 1) + 1 .. kUnit * kStores (and is
// at least kUnit).
template <size_t kUnit, size_t kStores>
void FillShortRows(uint32_t* row, int rows, ptrdiff_t stride, size_t width, uint32_t pixel) {
  uint32_t unit[kUnit];
  std::fill_n(unit, kUnit, pixel);
  size_t offsets[kStores];
  for (size_t i = 0; i < kStores; ++i) offsets[i] = std::min(i * kUnit, width - kUnit);
  do {
    for (size_t i = 0; i < kStores; ++i) std::memcpy(row + offsets[i], unit, sizeof unit);
    row += stride;
  } while (--rows != 0);
}

// FillShortRows for rows of more than 16 pixels: sixteen at a time, the last sixteen
// overlapping those before them if they must. Apart from the short rows, whose loops then need
// fewer registers.
[[gnu::noinline]] void FillLongRows(uint32_t* row, int rows, ptrdiff_t stride, size_t width,
                                    uint32_t pixel) {
  uint32_t sixteen[16];
  std::fill_n(sixteen, 16, pixel);
  do {
    for (size_t i = 0; i + 16 < width; i += 16) std::memcpy(row + i, sixteen, sizeof sixteen);
    std::memcpy(row + width - 16, sixteen, sizeof sixteen);
    row += stride;
  } while (--rows != 0);
}

// The source pixels lo..hi-1 a destination pixel takes along one axis; none (lo == hi) where
// they all lie outside the source.
struct Span {
  int lo = 0, hi = 0;
};

// The spans of the destination pixels first..first+count-1 of a run of n, stretched from m source
// pixels from `from` on, of which those in 0..size-1 exist, as the platform's stretching does:
// enlarging, destination pixel i takes the source pixel under its centre ((2i + 1) m / 2n
// rounded down, a centre on a border taking the first pixel); shrinking, each source pixel s
// goes to the destination pixel under its centre ((2s + 1) n / 2m rounded the same way), and a
// destination pixel takes all that go to it, except that a run shrunk to one pixel leaves out
// its last source pixel.
std::vector<Span> StretchSpans(int64_t first, int count, int64_t n, int64_t from, int64_t m,
                               int size) {
  // Far rectangles make products past 64 bits.
  __extension__ using Wide = __int128;
  std::vector<Span> spans(static_cast<size_t>(count));
  if (m <= 0) return spans;
  if (n >= m) {
    for (int i = 0; i < count; ++i) {
      const Wide k = first + i;
      const Wide s = from + (n == m ? k : ((2 * k + 1) * m - 1) / (2 * Wide{n}));
      if (s >= 0 && s < size) spans[static_cast<size_t>(i)] = Span{int(s), int(s) + 1};
    }
    return spans;
  }
  // Only the source pixels that exist can add to a span.
  const int64_t taken = n == 1 ? m - 1 : m;
  const int64_t lo = std::max<int64_t>(0, from), hi = std::min<int64_t>(size, from + taken);
  for (int64_t s = lo; s < hi; ++s) {
    const Wide d = ((2 * Wide{s - from} + 1) * n - 1) / (2 * Wide{m}) - first;
    if (d < 0 || d >= count) continue;
    Span& span = spans[static_cast<size_t>(d)];
    if (span.lo == span.hi) span.lo = static_cast<int>(s);
    span.hi = static_cast<int>(s) + 1;
  }
  return spans;
}

// The pixels of a block of the source combined as the platform combines those that shrinking
// puts on one pixel: all of their bits that are set in every one.
uint32_t Combined(const Surface& source, Span columns, Span rows) {
  uint32_t pixel = ~uint32_t{0};
  for (int y = rows.lo; y < rows.hi; ++y) {
    const uint32_t* in = source.Row(y);
    for (int x = columns.lo; x < columns.hi; ++x) pixel &= in[x];
  }
  return pixel;
}

// Combines a run of n source pixels with the destination.
void CombineRun(uint32_t* out, const uint32_t* in, size_t n, TransferMode mode, uint32_t key) {
  switch (mode) {
    case TransferMode::Copy:
      std::memcpy(out, in, n * sizeof(uint32_t));
      return;
    case TransferMode::Invert:
      for (size_t i = 0; i < n; ++i) out[i] = ~in[i] & 0xFFFFFFu;
      return;
    case TransferMode::SkipKey:
      // Written as a choice rather than a branch, so that it runs several pixels at a time.
      for (size_t i = 0; i < n; ++i) out[i] = in[i] != key ? in[i] : out[i];
      return;
  }
}

void CombinePixel(uint32_t& out, uint32_t in, TransferMode mode, uint32_t key) {
  CombineRun(&out, &in, 1, mode, key);
}

// `visible` and `to` in destination surface coordinates, `from` in the source's.
void TransferPixels(Surface& dest, const RECT& visible, const RECT& to, const Surface& source,
                    const RECT& from, TransferMode mode, uint32_t key,
                    std::optional<uint32_t> outside) {
  const int64_t toWidth = int64_t{to.right} - to.left, toHeight = int64_t{to.bottom} - to.top;
  const int64_t fromWidth = int64_t{from.right} - from.left;
  const int64_t fromHeight = int64_t{from.bottom} - from.top;
  const bool within = from.left >= 0 && from.top >= 0 && from.right <= source.width &&
                      from.bottom <= source.height;
  if (toWidth == fromWidth && toHeight == fromHeight && (within || !outside)) {
    // One to one: destination (x, y) reads source (x + shiftX, y + shiftY), row by row. A shift
    // past 2^30 reads nothing either way, held there so that no sum overflows.
    const auto shift = [](LONG a, LONG b) {
      return static_cast<int>(std::clamp<int64_t>(int64_t{a} - b, -(1 << 30), 1 << 30));
    };
    const int shiftX = shift(from.left, to.left), shiftY = shift(from.top, to.top);
    const RECT run = Intersect(
        visible, RECT{-shiftX, -shiftY, source.width - shiftX, source.height - shiftY});
    if (IsEmpty(run)) return;
    for (int y = run.top; y < run.bottom; ++y)
      CombineRun(dest.Row(y) + run.left, source.Row(y + shiftY) + run.left + shiftX,
                 static_cast<size_t>(run.right - run.left), mode, key);
    return;
  }
  const std::vector<Span> columns =
      StretchSpans(int64_t{visible.left} - to.left, visible.right - visible.left, toWidth,
                   from.left, fromWidth, source.width);
  const std::vector<Span> rows =
      StretchSpans(int64_t{visible.top} - to.top, visible.bottom - visible.top, toHeight, from.top,
                   fromHeight, source.height);
  for (int y = visible.top; y < visible.bottom; ++y) {
    const Span row = rows[static_cast<size_t>(y - visible.top)];
    uint32_t* out = dest.Row(y) + visible.left;
    for (size_t i = 0; i < columns.size(); ++i) {
      if (row.lo < row.hi && columns[i].lo < columns[i].hi)
        CombinePixel(out[i], Combined(source, columns[i], row), mode, key);
      else if (outside)
        CombinePixel(out[i], *outside, mode, key);
    }
  }
}

}  // namespace

void Canvas::FillVisible(int left, int top, int right, int bottom, uint32_t pixel) const {
  const size_t width = static_cast<size_t>(right - left);
  int rows = bottom - top;
  uint32_t* row = pixels_ + (originOffset_ + top * stride_ + left);
  // A column or a few, as of a vertical line, pixel by pixel; rows of up to 16 pixels (a cell, a
  // wall) four at a time in as many stores as they need.
  switch (width) {
    case 1:
      return FillShortRows<1, 1>(row, rows, stride_, width, pixel);
    case 2:
      return FillShortRows<1, 2>(row, rows, stride_, width, pixel);
    case 3:
      return FillShortRows<1, 3>(row, rows, stride_, width, pixel);
    case 4:
      return FillShortRows<4, 1>(row, rows, stride_, width, pixel);
    case 5: case 6: case 7: case 8:
      return FillShortRows<4, 2>(row, rows, stride_, width, pixel);
    case 9: case 10: case 11: case 12:
      return FillShortRows<4, 3>(row, rows, stride_, width, pixel);
    case 13: case 14: case 15: case 16:
      return FillShortRows<4, 4>(row, rows, stride_, width, pixel);
    default:
      return FillLongRows(row, rows, stride_, width, pixel);
  }
}

void Canvas::Transfer(const RECT& to, const Surface& source, const RECT& from, TransferMode mode,
                      uint32_t key, std::optional<uint32_t> outside) const {
  if (IsEmpty(to) || (IsEmpty(from) && !outside)) return;
  const RECT visible = Moved(Intersect(to, reach_), origin_.x, origin_.y);
  if (IsEmpty(visible)) return;
  const RECT target = Moved(to, origin_.x, origin_.y);
  // Copying within one surface reads from a snapshot of the part read, so that overlapping
  // rectangles copy as if the source were read whole before anything is written.
  if (&source == surface_) {
    const RECT part = Intersect(from, source.Bounds());
    if (IsEmpty(part)) {
      TransferPixels(*surface_, visible, target, Surface(0, 0), from, mode, key, outside);
      return;
    }
    Surface snapshot(part.right - part.left, part.bottom - part.top);
    for (int y = part.top; y < part.bottom; ++y)
      std::memcpy(snapshot.Row(y - part.top), source.Row(y) + part.left,
                  static_cast<size_t>(snapshot.width) * sizeof(uint32_t));
    const RECT read{from.left - part.left, from.top - part.top, from.right - part.left,
                    from.bottom - part.top};
    TransferPixels(*surface_, visible, target, snapshot, read, mode, key, outside);
    return;
  }
  TransferPixels(*surface_, visible, target, source, from, mode, key, outside);
}

}  // namespace ce::gdi
