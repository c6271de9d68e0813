#include "gdi/canvas.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace ce::gdi {

void Canvas::FillVisible(const RECT& v, uint32_t pixel) const {
  const size_t width = static_cast<size_t>(v.right - v.left);
  const size_t stride = static_cast<size_t>(surface_->width);
  uint32_t* row = surface_->Row(v.top) + v.left;
  uint32_t* const end = row + stride * static_cast<size_t>(v.bottom - v.top);
  if (width < 4) {
    // A column or two, as of a vertical line: pixel by pixel.
    for (; row != end; row += stride)
      for (size_t i = 0; i < width; ++i) row[i] = pixel;
    return;
  }
  // Four pixels at a time, the last four of a row overlapping those before them if they must:
  // cells and lines are a few pixels wide, where a loop that ends pixel by pixel costs more
  // than the pixels.
  uint32_t four[4] = {pixel, pixel, pixel, pixel};
  if (width <= 16) {
    // A short row is four stores of four, at offsets that overlap as much as they must: no
    // loop along the row.
    const size_t second = std::min<size_t>(4, width - 4), third = std::max<size_t>(width, 8) - 8;
    for (; row != end; row += stride) {
      std::memcpy(row, four, sizeof four);
      std::memcpy(row + second, four, sizeof four);
      std::memcpy(row + third, four, sizeof four);
      std::memcpy(row + width - 4, four, sizeof four);
    }
    return;
  }
  for (; row != end; row += stride) {
    for (size_t i = 0; i + 4 < width; i += 4) std::memcpy(row + i, four, sizeof four);
    std::memcpy(row + width - 4, four, sizeof four);
  }
}

namespace {

// The source coordinate for destination offset i of n, mapping n destination pixels onto m
// source pixels: the source pixel under the destination pixel's centre.
int Nearest(int i, int n, int m) {
  if (n == m) return i;
  return static_cast<int>((2 * static_cast<int64_t>(i) + 1) * m / (2 * static_cast<int64_t>(n)));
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
                    const RECT& from, TransferMode mode, uint32_t key) {
  const int toWidth = to.right - to.left, toHeight = to.bottom - to.top;
  const int fromWidth = from.right - from.left, fromHeight = from.bottom - from.top;
  if (toWidth == fromWidth && toHeight == fromHeight) {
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
  // Source column of every visible destination column, -1 where it lies outside the source.
  std::vector<int> columns;
  columns.reserve(static_cast<size_t>(visible.right - visible.left));
  for (int x = visible.left; x < visible.right; ++x) {
    int sx = from.left + Nearest(x - to.left, toWidth, fromWidth);
    columns.push_back(sx >= 0 && sx < source.width ? sx : -1);
  }
  for (int y = visible.top; y < visible.bottom; ++y) {
    int sy = from.top + Nearest(y - to.top, toHeight, fromHeight);
    if (sy < 0 || sy >= source.height) continue;
    const uint32_t* in = source.Row(sy);
    uint32_t* out = dest.Row(y) + visible.left;
    for (size_t i = 0; i < columns.size(); ++i)
      if (columns[i] >= 0) CombinePixel(out[i], in[columns[i]], mode, key);
  }
}

}  // namespace

void Canvas::Transfer(const RECT& to, const Surface& source, const RECT& from, TransferMode mode,
                      uint32_t key) const {
  if (IsEmpty(to) || IsEmpty(from)) return;
  RECT visible = Visible(to);
  if (IsEmpty(visible)) return;
  RECT target{to.left + origin_.x, to.top + origin_.y, to.right + origin_.x,
              to.bottom + origin_.y};
  // Copying within one surface reads from a snapshot of the part read, so that overlapping
  // rectangles copy as if the source were read whole before anything is written.
  if (&source == surface_) {
    const RECT part = Intersect(from, source.Bounds());
    if (IsEmpty(part)) return;
    Surface snapshot(part.right - part.left, part.bottom - part.top);
    for (int y = part.top; y < part.bottom; ++y)
      std::memcpy(snapshot.Row(y - part.top), source.Row(y) + part.left,
                  static_cast<size_t>(snapshot.width) * sizeof(uint32_t));
    const RECT read{from.left - part.left, from.top - part.top, from.right - part.left,
                    from.bottom - part.top};
    TransferPixels(*surface_, visible, target, snapshot, read, mode, key);
    return;
  }
  TransferPixels(*surface_, visible, target, source, from, mode, key);
}

}  // namespace ce::gdi
