#include "gdi/draw.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "gdi/color.h"
#include "gdi/line.h"

namespace ce::gdi {

std::optional<RasterOp> RasterOpFromCode(DWORD code) {
  switch (code) {
    case SRCCOPY:
      return RasterOp::SrcCopy;
    case NOTSRCCOPY:
      return RasterOp::NotSrcCopy;
    case BLACKNESS:
      return RasterOp::Blackness;
    case WHITENESS:
      return RasterOp::Whiteness;
    case PATCOPY:
      return RasterOp::PatCopy;
    default:
      return std::nullopt;
  }
}

bool UsesSource(RasterOp op) { return op == RasterOp::SrcCopy || op == RasterOp::NotSrcCopy; }

void StrokeThinPath(const Canvas& canvas, std::span<const POINT> points, uint32_t pixel) {
  for (size_t i = 1; i < points.size(); ++i) StrokeThin(canvas, points[i - 1], points[i], pixel);
}

void DrawOutlined(const Canvas& canvas, const Pen& pen, const Brush& brush, int left, int top,
                  int right, int bottom) {
  const int l = left, t = top, r = right - 1, b = bottom - 1;
  FillWithBrush(canvas, RECT{l + 1, t + 1, r, b}, brush);
  const std::array<POINT, 5> outline{POINT{l, t}, POINT{r, t}, POINT{r, b}, POINT{l, b},
                                     POINT{l, t}};
  DrawPolyline(canvas, outline, pen);
}

void Blit(const Canvas& canvas, const RECT& to, std::optional<SourceView> source, POINT from,
          RasterOp op, const Brush& pattern) {
  switch (op) {
    case RasterOp::Blackness:
      canvas.Fill(to, kBlackPixel);
      return;
    case RasterOp::Whiteness:
      canvas.Fill(to, kWhitePixel);
      return;
    case RasterOp::PatCopy:
      FillWithBrush(canvas, to, pattern);
      return;
    case RasterOp::SrcCopy:
    case RasterOp::NotSrcCopy:
      break;
  }
  if (!source) return;
  // The source rectangle of the destination's size, its far sides held within the coordinates'
  // range.
  const auto side = [](int64_t v) {
    return static_cast<LONG>(std::clamp<int64_t>(v, INT32_MIN + 1, INT32_MAX - 1));
  };
  const int64_t x = int64_t{from.x} + source->origin.x, y = int64_t{from.y} + source->origin.y;
  const RECT read{side(x), side(y), side(x + (int64_t{to.right} - to.left)),
                  side(y + (int64_t{to.bottom} - to.top))};
  canvas.Transfer(to, *source->surface, read,
                  op == RasterOp::SrcCopy ? TransferMode::Copy : TransferMode::Invert);
}

}  // namespace ce::gdi
