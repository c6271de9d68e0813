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

// The source offset for destination offset i of n, mapping n destination pixels onto m source
// pixels as the platform's stretching does: shrinking keeps the first of the source pixels that
// fall on each destination pixel; enlarging takes the source pixel under the destination pixel's
// centre, a centre on the border between two taking the first of them.
int Mapped(int i, int n, int m) {
  if (n == m) return i;
  if (m > n) return static_cast<int>(int64_t{i} * m / n);
  return static_cast<int>(((2 * int64_t{i} + 1) * m - 1) / (2 * int64_t{n}));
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
  const int toWidth = to.right - to.left, toHeight = to.bottom - to.top;
  const int fromWidth = from.right - from.left, fromHeight = from.bottom - from.top;
  const bool within = from.left >= 0 && from.top >= 0 && from.right <= source.width &&
                      from.bottom <= source.height;
  if (toWidth == fromWidth && toHeight == fromHeight && (within || !outside)) {
    // One to one: destination (x, y) reads source (x + shiftX, y + shiftY), row by row.
    const int shiftX = from.left - to.left, shiftY = from.top - to.top;
    const RECT run = Intersect(
        visible, RECT{-shiftX, -shiftY, source.width - shiftX, source.height - shiftY});
    if (IsEmpty(run)) return;
    for (int y = run.top; y < run.bottom; ++y)
      CombineRun(dest.Row(y) + run.left, source.Row(y + shiftY) + run.left + shiftX,
                 static_cast<size_t>(run.right - run.left), mode, key);
    return;
  }
  // Source column of every visible destination column, -1 where it lies outside the source (and
  // every one of them for an empty source).
  std::vector<int> columns;
  columns.reserve(static_cast<size_t>(visible.right - visible.left));
  for (int x = visible.left; x < visible.right; ++x) {
    const int sx = fromWidth > 0 ? from.left + Mapped(x - to.left, toWidth, fromWidth) : -1;
    columns.push_back(sx >= 0 && sx < source.width ? sx : -1);
  }
  for (int y = visible.top; y < visible.bottom; ++y) {
    const int sy = fromHeight > 0 ? from.top + Mapped(y - to.top, toHeight, fromHeight) : -1;
    uint32_t* out = dest.Row(y) + visible.left;
    if (sy < 0 || sy >= source.height) {
      if (outside) std::fill_n(out, columns.size(), *outside);
      continue;
    }
    const uint32_t* in = source.Row(sy);
    for (size_t i = 0; i < columns.size(); ++i) {
      if (columns[i] >= 0)
        CombinePixel(out[i], in[columns[i]], mode, key);
      else if (outside)
        out[i] = *outside;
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
