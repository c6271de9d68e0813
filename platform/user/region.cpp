#include "user/region.h"

#include <algorithm>

namespace ce::user {

bool RectEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT IntersectRects(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  if (RectEmpty(r)) return RECT{0, 0, 0, 0};
  return r;
}

void Region::Add(const RECT& rect) {
  if (RectEmpty(rect)) return;
  // A rectangle already covered adds nothing; one that covers others replaces them.
  for (const RECT& r : rects_) {
    if (r.left <= rect.left && r.top <= rect.top && r.right >= rect.right &&
        r.bottom >= rect.bottom)
      return;
  }
  std::erase_if(rects_, [&](const RECT& r) {
    return rect.left <= r.left && rect.top <= r.top && rect.right >= r.right &&
           rect.bottom >= r.bottom;
  });
  rects_.push_back(rect);
}

RECT Region::Bounds() const {
  if (rects_.empty()) return RECT{0, 0, 0, 0};
  RECT b = rects_.front();
  for (const RECT& r : rects_) {
    b.left = std::min(b.left, r.left);
    b.top = std::min(b.top, r.top);
    b.right = std::max(b.right, r.right);
    b.bottom = std::max(b.bottom, r.bottom);
  }
  return b;
}

bool Region::Contains(int x, int y) const {
  return std::any_of(rects_.begin(), rects_.end(), [&](const RECT& r) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
  });
}

}  // namespace ce::user
