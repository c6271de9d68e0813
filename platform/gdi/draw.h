// The figures and transfers of the API, on canvases, with pens and brushes already looked up.
#pragma once

#include <windows.h>

#include <algorithm>
#include <optional>
#include <span>

#include "gdi/canvas.h"
#include "gdi/line.h"
#include "gdi/objects.h"

namespace ce::gdi {

enum class RasterOp { SrcCopy, NotSrcCopy, Blackness, Whiteness, PatCopy };

// The raster operation of an API code; none for a code the device does not perform.
std::optional<RasterOp> RasterOpFromCode(DWORD code);
bool UsesSource(RasterOp op);

// Fills columns left..right-1 and rows top..bottom-1 with a brush (the null brush paints
// nothing).
inline void FillWithBrush(const Canvas& canvas, const RECT& rect, const Brush& brush) {
  if (brush.pixel) canvas.Fill(rect, *brush.pixel);
}

// DrawRectangle for a figure (columns left..right-1, rows top..bottom-1) that is not empty,
// whose pen draws and is wider than a pixel or not of the brush's colour.
void DrawOutlined(const Canvas& canvas, const Pen& pen, const Brush& brush, int left, int top,
                  int right, int bottom);

// The figure covers columns left..right-1 and rows top..bottom-1 of `figure` (its sides in any
// order). A one-pixel pen draws the outline on its first and last columns and rows and the brush
// fills what lies inside. A wider pen is stamped along the same closed path (see Nib), so half
// of it lies outside the figure. With the null pen the brush fills the figure less its last
// column and row. A figure of one pixel is drawn by a wider pen alone: a one-pixel pen draws
// nothing of it, nor does the brush.
inline void DrawRectangle(const Canvas& canvas, const RECT& sides, const Pen& pen,
                          const Brush& brush) {
  const RECT figure{std::min(sides.left, sides.right), std::min(sides.top, sides.bottom),
                    std::max(sides.left, sides.right), std::max(sides.top, sides.bottom)};
  if (IsEmpty(figure)) return;
  if (!pen.Draws()) {
    FillWithBrush(canvas, RECT{figure.left, figure.top, figure.right - 1, figure.bottom - 1},
                  brush);
  } else if (figure.right - figure.left == 1 && figure.bottom - figure.top == 1) {
    // A one-pixel figure: its closed path has no length, which a one-pixel pen does not draw;
    // the round ends of a wider pen still cover the nib around the pixel.
    if (pen.width > 1) Nib(pen.width).Stamp(canvas, figure.left, figure.top, pen.pixel);
  } else if (pen.width == 1 && brush.pixel == pen.pixel) {
    // A one-pixel outline in the colour of the fill: the figure is one solid rectangle.
    canvas.Fill(figure, pen.pixel);
  } else {
    DrawOutlined(canvas, pen, brush, figure.left, figure.top, figure.right, figure.bottom);
  }
}

// The pixels lo..hi-1 along one axis that a one-pixel line from a to b covers, b left out.
struct AxisRun {
  int lo, hi;
};
inline AxisRun RunFrom(int a, int b) { return a <= b ? AxisRun{a, b} : AxisRun{b + 1, a + 1}; }

// A segment of a one-pixel pen, its end point left out. A horizontal or vertical one is the
// rectangle of its pixels, one fill.
inline void StrokeThin(const Canvas& canvas, POINT a, POINT b, uint32_t pixel) {
  if (a.x == b.x) {
    const AxisRun rows = RunFrom(a.y, b.y);
    canvas.Fill(RECT{a.x, rows.lo, a.x + 1, rows.hi}, pixel);
  } else if (a.y == b.y) {
    const AxisRun columns = RunFrom(a.x, b.x);
    canvas.Fill(RECT{columns.lo, a.y, columns.hi, a.y + 1}, pixel);
  } else {
    const POINT ends[] = {a, b};
    StrokePath(canvas, ends, 1, pixel);
  }
}
// StrokeThin along a path of more than one segment.
void StrokeThinPath(const Canvas& canvas, std::span<const POINT> points, uint32_t pixel);

// The segments between successive points; a one-pixel pen leaves out each end point (see
// StrokePath).
inline void DrawPolyline(const Canvas& canvas, std::span<const POINT> points, const Pen& pen) {
  if (!pen.Draws()) return;
  if (pen.width != 1) return StrokePath(canvas, points, pen.width, pen.pixel);
  if (points.size() != 2) return StrokeThinPath(canvas, points, pen.pixel);
  StrokeThin(canvas, points[0], points[1], pen.pixel);
}

// Where a transfer reads from: a surface and where the source's (0, 0) lies on it.
struct SourceView {
  const Surface* surface;
  POINT origin;
};

// Paints `to` by a raster operation: from the source rectangle of the same size at `from` (for
// the operations that use a source, which must then be given) or with `pattern`. The source is
// read within its surface only: destination pixels whose source lies outside it stay as they
// are.
void Blit(const Canvas& canvas, const RECT& to, std::optional<SourceView> source, POINT from,
          RasterOp op, const Brush& pattern);

}  // namespace ce::gdi
