// A region of a window: a union of rectangles, as the update region of a window.
#pragma once

#include <windows.h>

#include <vector>

namespace ce::user {

class Region {
 public:
  // Adds a rectangle; an empty rectangle adds nothing.
  void Add(const RECT& rect);
  void Clear() { rects_.clear(); }
  bool Empty() const { return rects_.empty(); }
  // The smallest rectangle holding the whole region; all zero when empty.
  RECT Bounds() const;
  bool Contains(int x, int y) const;
  // The rectangles that make up the region; they may overlap.
  const std::vector<RECT>& Rects() const { return rects_; }

 private:
  std::vector<RECT> rects_;
};

bool RectEmpty(const RECT& r);
RECT IntersectRects(const RECT& a, const RECT& b);

}  // namespace ce::user
