// The figures and transfers of the API, on canvases, with pens and brushes already looked up.
#pragma once

#include <windows.h>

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

// The figure covers columns left..right-1 and rows top..bottom-1 of `figure` (its sides in any
// order). A one-pixel pen draws the outline on its first and last columns and rows and the brush
// fills what lies inside. A wider pen is stamped along the same closed path (see Nib), so half
// of it lies outside the figure. With the null pen the brush fills the figure less its last
// column and row. A figure of one pixel is drawn by a wider pen alone: a one-pixel pen draws
// nothing of it, nor does the brush.
void DrawRectangle(const Canvas& canvas, RECT figure, const Pen& pen, const Brush& brush);

// The segments between successive points; a one-pixel pen leaves out each end point (see
// StrokePath).
inline void DrawPolyline(const Canvas& canvas, std::span<const POINT> points, const Pen& pen) {
  if (pen.Draws()) StrokePath(canvas, points, pen.width, pen.pixel);
}

// Fills columns left..right-1 and rows top..bottom-1 with a brush (the null brush paints
// nothing).
void FillWithBrush(const Canvas& canvas, const RECT& rect, const Brush& brush);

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
