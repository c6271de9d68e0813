#include "gdi/draw.h"

#include <array>
#include <utility>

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

void FillWithBrush(const Canvas& canvas, const RECT& rect, const Brush& brush) {
  if (brush.pixel) canvas.Fill(rect, *brush.pixel);
}

void DrawRectangle(const Canvas& canvas, RECT figure, const Pen& pen, const Brush& brush) {
  if (figure.left > figure.right) std::swap(figure.left, figure.right);
  if (figure.top > figure.bottom) std::swap(figure.top, figure.bottom);
  if (IsEmpty(figure)) return;
  const int l = figure.left, t = figure.top, r = figure.right - 1, b = figure.bottom - 1;
  if (!pen.Draws()) {
    FillWithBrush(canvas, RECT{l, t, r, b}, brush);
    return;
  }
  if (l == r && t == b) {
    // A one-pixel figure: its closed path has no length, which a one-pixel pen does not draw;
    // the round ends of a wider pen still cover the nib around the pixel.
    if (pen.width > 1) Nib(pen.width).Stamp(canvas, l, t, pen.pixel);
    return;
  }
  if (pen.width == 1 && brush.pixel == pen.pixel) {
    // A one-pixel outline in the colour of the fill: the figure is one solid rectangle.
    canvas.Fill(figure, pen.pixel);
    return;
  }
  FillWithBrush(canvas, RECT{l + 1, t + 1, r, b}, brush);
  const std::array<POINT, 5> outline{POINT{l, t}, POINT{r, t}, POINT{r, b}, POINT{l, b},
                                     POINT{l, t}};
  StrokePath(canvas, outline, pen.width, pen.pixel);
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
  const int x = from.x + source->origin.x, y = from.y + source->origin.y;
  const RECT read{x, y, x + (to.right - to.left), y + (to.bottom - to.top)};
  canvas.Transfer(to, *source->surface, read,
                  op == RasterOp::SrcCopy ? TransferMode::Copy : TransferMode::Invert);
}

}  // namespace ce::gdi
