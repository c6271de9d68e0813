#include "gdi/canvas.h"

#include <algorithm>
#include <vector>

namespace ce::gdi {

bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT Intersect(const RECT& a, const RECT& b) {
  return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

Canvas::Canvas(Surface& surface, POINT origin, RECT clip)
    : surface_(&surface), origin_(origin), clip_(Intersect(clip, surface.Bounds())) {}

RECT Canvas::Visible(const RECT& rect) const {
  RECT moved{rect.left + origin_.x, rect.top + origin_.y, rect.right + origin_.x,
             rect.bottom + origin_.y};
  return Intersect(moved, clip_);
}

void Canvas::Fill(const RECT& rect, uint32_t pixel) const {
  RECT v = Visible(rect);
  if (IsEmpty(v)) return;
  for (int y = v.top; y < v.bottom; ++y) {
    uint32_t* row = surface_->Row(y);
    std::fill(row + v.left, row + v.right, pixel);
  }
}

namespace {

// The source coordinate for destination offset i of n, mapping n destination pixels onto m
// source pixels: the source pixel under the destination pixel's centre.
int Nearest(int i, int n, int m) {
  if (n == m) return i;
  return static_cast<int>((2 * static_cast<int64_t>(i) + 1) * m / (2 * static_cast<int64_t>(n)));
}

template <class Combine>
void TransferPixels(Surface& dest, const RECT& visible, const RECT& to, const Surface& source,
                    const RECT& from, Combine combine) {
  int toWidth = to.right - to.left, toHeight = to.bottom - to.top;
  int fromWidth = from.right - from.left, fromHeight = from.bottom - from.top;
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
      if (columns[i] >= 0) combine(out[i], in[columns[i]]);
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
  // Copying within one surface reads from a snapshot, so that overlapping rectangles copy as if
  // the source were read whole before anything is written.
  Surface snapshot;
  const Surface* in = &source;
  if (&source == surface_) {
    snapshot = source;
    in = &snapshot;
  }
  switch (mode) {
    case TransferMode::Copy:
      TransferPixels(*surface_, visible, target, *in, from,
                     [](uint32_t& d, uint32_t s) { d = s; });
      break;
    case TransferMode::Invert:
      TransferPixels(*surface_, visible, target, *in, from,
                     [](uint32_t& d, uint32_t s) { d = ~s & 0xFFFFFFu; });
      break;
    case TransferMode::SkipKey:
      TransferPixels(*surface_, visible, target, *in, from, [key](uint32_t& d, uint32_t s) {
        if (s != key) d = s;
      });
      break;
  }
}

}  // namespace ce::gdi
