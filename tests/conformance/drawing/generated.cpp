// Generated drawing cases: figures, fills and transfers drawn from a seed over every GDI call,
// parameter and object the program's headers declare, in ranges wider than the game's own
// (inverted and empty rectangles, negative sizes, far coordinates, every raster operation,
// every pen width, stretching both ways, sources partly outside their bitmap, the game's
// bitmaps). Each case draws on a small canvas of its own; its pixels go to generated.bin and
// the calls that drew it, each with what it returned, to generated.txt, so that both the
// pictures and the values can be compared.
#include "tests/conformance/drawing/generated.h"

#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "resources/resource.h"
#include "tests/conformance/drawing/canvas.h"
#include "tests/conformance/random.h"

namespace {

// Each case adds 48 x 40 pixels of 3 bytes to generated.bin, so case n starts at byte n x 5760.
// The ranges of Coordinate and Size follow from these numbers too, so a change here gives other
// drawings for the same seed.
constexpr int kWidth = 48, kHeight = 40;

// A COLORREF holds blue in its high byte, so the listing prints these colours blue first: RGB(12,
// 200, 90) appears as 5AC80C.
const COLORREF kColors[] = {RGB(0, 0, 0),       RGB(255, 255, 255), RGB(255, 0, 0),
                            RGB(0, 128, 0),     RGB(0, 0, 255),     RGB(255, 0, 255),
                            RGB(128, 128, 128), RGB(12, 200, 90),   RGB(250, 180, 20)};

struct Rop {
  DWORD code;
  const char* name;
};
// DrawGameBitmap takes entries 0 and 1 by index for its two ways of copying, so SRCCOPY and
// NOTSRCCOPY must stay first.
const Rop kRops[] = {{SRCCOPY, "SRCCOPY"},
                     {NOTSRCCOPY, "NOTSRCCOPY"},
                     {BLACKNESS, "BLACKNESS"},
                     {WHITENESS, "WHITENESS"},
                     {PATCOPY, "PATCOPY"}};

const WORD kGameBitmaps[] = {IDB_TIME_FRAME, IDB_DIGITS,         IDB_LINE,
                             IDB_LOGO,       IDB_ABOUT_BUTTON,   IDB_OPTIONS_BUTTON,
                             IDB_RESTART_BUTTON, IDB_RETURN_BUTTON, IDB_COPYRIGHT,
                             IDB_TILE,       IDB_TAP_TO_START};

// The attribute lets the compiler check the arguments against the format. It stands on a separate
// declaration because GCC does not accept it in this place on a definition.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
  // vsnprintf cuts longer text at 255 characters. The longest line, a Polyline of six points with
  // eight-digit negative coordinates, takes about 160.
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

// A bitmap of 32-bit pixels painted with four colours and a diagonal, selected into a memory
// context of its own, released when done.
class Picture {
 public:
  // Members are initialised in the order of their declaration, so dc_ and bitmap_ must stay
  // declared ahead of old_, whose initialiser uses both.
  Picture(int width, int height, COLORREF a, COLORREF b)
      : width_(width),
        height_(height),
        dc_(CreateCompatibleDC(NULL)),
        bitmap_(NewCanvasBitmap(width, height)),
        old_(SelectObject(dc_, bitmap_)) {
    Fill(RECT{0, 0, width, height}, a);
    Fill(RECT{width / 2, 0, width, height / 2}, b);
    // The fills overlap, so their order counts. The first colour is left in the top left and
    // bottom right quarters, the second at the top right and magenta at the bottom left, where
    // DrawTransparent's usual key finds it. The blue dots and the green last column go over these.
    Fill(RECT{0, height / 2, width / 2, height}, RGB(255, 0, 255));
    for (int i = 0; i < width && i < height; i += 2) Fill(RECT{i, i, i + 1, i + 1}, RGB(0, 0, 255));
    Fill(RECT{width - 1, 0, width, height}, RGB(0, 128, 0));
  }
  ~Picture() {
    // The context gets its first bitmap back before it is deleted, so that the painted one is
    // selected nowhere when DeleteObject frees it. After Release this has already happened.
    if (selected_) SelectObject(dc_, old_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  // A copy would hold the same handles and delete them a second time.
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  HDC Dc() const { return dc_; }
  // The bitmap alone, out of its context, for TransparentImage's handle of a bitmap.
  HBITMAP Release() {
    // A bitmap can be selected into only one context at a time, so it must leave this one before a
    // call that takes the bare handle. Picture still owns it: the handle is good only while the
    // Picture lives, and the caller must not delete it. From here on Dc() no longer shows the
    // picture.
    if (selected_) SelectObject(dc_, old_);
    selected_ = false;
    return bitmap_;
  }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  void Fill(RECT rect, COLORREF color) {
    // FillRect leaves out the right and bottom edges, so the rectangle {i, i, i + 1, i + 1} is a
    // single pixel.
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc_, &rect, brush);
    DeleteObject(brush);
  }
  int width_, height_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
  bool selected_ = true;
};

// A source whose every pixel has a colour of its own, so that the pixels drawn tell which source
// pixels each destination pixel took: red is 8 x its column, green the inverse of that, blue 8 x
// its row. Painted once for all cases, 30 x 30, pixel by pixel; each case copies the part it
// needs.
class CodedPicture {
 public:
  // The colour code multiplies by 8 and must fit a byte: 8 x 29 = 232 does, and 32 is the largest
  // side that would.
  static constexpr int kSide = 30;
  CodedPicture()
      : dc_(CreateCompatibleDC(NULL)),
        bitmap_(NewCanvasBitmap(kSide, kSide)),
        old_(SelectObject(dc_, bitmap_)) {
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        // Column 3 of row 5 becomes red 24, green 231, blue 40. A drawn pixel with these values
        // therefore came from there: 24 / 8 = 3 and 40 / 8 = 5.
        HBRUSH brush = CreateSolidBrush(RGB(8 * x, 255 - 8 * x, 8 * y));
        const RECT pixel{x, y, x + 1, y + 1};
        FillRect(dc_, &pixel, brush);
        DeleteObject(brush);
      }
  }
  ~CodedPicture() {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  CodedPicture(const CodedPicture&) = delete;
  CodedPicture& operator=(const CodedPicture&) = delete;
  HDC Dc() const { return dc_; }

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

// One case: a canvas, the calls drawn on it and what each returned.
class Drawing {
 public:
  Drawing(Random& random, const CodedPicture& coded)
      : random_(random),
        coded_(coded),
        dc_(CreateCompatibleDC(NULL)),
        bitmap_(NewCanvasBitmap(kWidth, kHeight)),
        old_(SelectObject(dc_, bitmap_)) {
    // The background is drawn from the case's generator before any call is, so this draw must keep
    // its place for a seed to give the same case.
    const COLORREF background = random_.Pick(kColors);
    HBRUSH brush = CreateSolidBrush(background);
    RECT all{0, 0, kWidth, kHeight};
    FillRect(dc_, &all, brush);
    DeleteObject(brush);
    Log(Format("background %06lX", static_cast<unsigned long>(background)));
  }
  ~Drawing() {
    // The tools must leave the context while it still exists, so this comes before DeleteDC.
    RestoreTools();
    SelectObject(dc_, old_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  Drawing(const Drawing&) = delete;
  Drawing& operator=(const Drawing&) = delete;

  HDC Dc() const { return dc_; }
  HBITMAP Bitmap() const { return bitmap_; }
  const CodedPicture& Coded() const { return coded_; }
  const std::string& Listing() const { return listing_; }
  void Log(const std::string& line) { listing_ += "  " + line + "\n"; }

  // A coordinate along an axis of `size` pixels: mostly on or near the canvas, at times far, as
  // far as the platform keeps a program's graphics: within 2^27 pixels across.
  int Coordinate(int size, bool extreme) {
    // The chance is only drawn when extreme is set, so the flag also changes which random numbers
    // the later draws receive.
    if (extreme && random_.Chance(40)) {
      // The ends are -2^26 and 2^26 - 1, which lie 2^27 - 1 apart. The values between them include
      // both sides of the 16-bit limit, 32767 and 32768.
      static const int kFar[] = {-67108864, -50000000, -100000, -32768, -32767, -4096,
                                 4096, 32767, 32768, 100000, 50000000, 67108863};
      return random_.Pick(kFar);
    }
    // For the width of 48 this gives -16 to 64, for the height of 40 it gives -13 to 53.
    return random_.Between(-size / 3, size + size / 3);
  }
  int Size(bool extreme) {
    if (extreme && random_.Chance(30)) {
      static const int kFar[] = {-100000, -32768, 32767, 65536, 100000, 1000000};
      return random_.Pick(kFar);
    }
    if (random_.Chance(10)) return 0;
    // Ordinary sizes run from -24 to 48 for widths and heights alike, so a height can exceed the
    // canvas.
    return random_.Between(-kWidth / 2, kWidth);
  }

  // A pen and a brush of any kind, selected until the next call or the end.
  void ChooseTools() {
    // A mixed case comes here several times. Without this step the handles of the previous pen and
    // brush would be overwritten and lost, and oldPen_ would hold that pen instead of the
    // context's own.
    RestoreTools();
    std::string pen;
    const int kind = random_.Between(0, 9);
    if (kind == 0) {
      // For a stock pen pen_ stays NULL, which tells RestoreTools to deselect it but not delete
      // it. Stock brushes work the same way through brush_.
      const int stock = random_.Pick({WHITE_PEN, BLACK_PEN, NULL_PEN});
      oldPen_ = SelectObject(dc_, GetStockObject(stock));
      pen = Format("stock pen %d", stock);
    } else {
      const int style = random_.Chance(10) ? PS_NULL : PS_SOLID;
      // A solid pen of width 0 draws one pixel wide, like width 1. With PS_NULL nothing is drawn,
      // whatever the width.
      const int width = random_.Between(0, 9);
      const COLORREF color = random_.Pick(kColors);
      pen_ = CreatePen(style, width, color);
      oldPen_ = SelectObject(dc_, pen_);
      pen = Format("pen style %d width %d colour %06lX", style, width,
                   static_cast<unsigned long>(color));
    }
    std::string brush;
    if (random_.Chance(25)) {
      const int stock = random_.Pick({WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH,
                                      BLACK_BRUSH, NULL_BRUSH});
      oldBrush_ = SelectObject(dc_, GetStockObject(stock));
      brush = Format("stock brush %d", stock);
    } else {
      const COLORREF color = random_.Pick(kColors);
      brush_ = CreateSolidBrush(color);
      oldBrush_ = SelectObject(dc_, brush_);
      brush = Format("brush %06lX", static_cast<unsigned long>(color));
    }
    Log(pen + ", " + brush);
  }

 private:
  void RestoreTools() {
    // The context's own tools go back first, because a pen or brush must not be deleted while
    // selected. A NULL handle means there is nothing to undo, and clearing all four afterwards
    // makes a second call harmless, as when ChooseTools and later the destructor both come here.
    if (oldPen_ != NULL) SelectObject(dc_, oldPen_);
    if (oldBrush_ != NULL) SelectObject(dc_, oldBrush_);
    if (pen_ != NULL) DeleteObject(pen_);
    if (brush_ != NULL) DeleteObject(brush_);
    pen_ = NULL;
    brush_ = NULL;
    oldPen_ = oldBrush_ = NULL;
  }
  // This is the same generator the drawing functions receive as r, so both advance one sequence,
  // and the order of calls across them decides the picture.
  Random& random_;
  const CodedPicture& coded_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
  HPEN pen_ = NULL;
  HBRUSH brush_ = NULL;
  HGDIOBJ oldPen_ = NULL, oldBrush_ = NULL;
  std::string listing_;
};

}  // namespace

// The kinds of case, each a function drawing one call (or a few) on the canvas.
namespace generated {

void DrawRectangle(Drawing& d, Random& r, bool extreme) {
  d.ChooseTools();
  const int l = d.Coordinate(kWidth, extreme), t = d.Coordinate(kHeight, extreme);
  // The far corner is either the near one plus a signed size or a coordinate of its own, so it can
  // lie left of or above the first, or on it.
  int rr = r.Chance(60) ? l + d.Size(extreme) : d.Coordinate(kWidth, extreme);
  int b = r.Chance(60) ? t + d.Size(extreme) : d.Coordinate(kHeight, extreme);
  if (!extreme) {
    // The remainder keeps its sign, which limits the sides to -39 to 39 without turning an
    // inverted rectangle round. With l = 10 and rr = 60, 50 % 40 = 10 gives rr = 20; with l = 30
    // and rr = -16, -46 % 40 = -6 gives 24.
    rr = l + (rr - l) % 40;
    b = t + (b - t) % 40;
  }
  const BOOL done = Rectangle(d.Dc(), l, t, rr, b);
  d.Log(Format("Rectangle(%d, %d, %d, %d) = %d", l, t, rr, b, done));
}

void DrawPolyline(Drawing& d, Random& r, bool extreme) {
  d.ChooseTools();
  POINT points[6];
  // Ordinary cases include 0 and 1 points, too few for a segment. The upper end must not exceed
  // the size of points.
  const int count = r.Between(extreme ? 2 : 0, 6);
  std::string text;
  for (int i = 0; i < count; ++i) {
    // A braced list is evaluated from left to right, so x is drawn before y with every compiler.
    // The arguments of a function call have no such order, and the same seed could then give
    // different points.
    points[i] = POINT{d.Coordinate(kWidth, extreme && r.Chance(50)),
                      d.Coordinate(kHeight, extreme && r.Chance(50))};
    // Mostly straight segments, as the game draws.
    if (i > 0 && r.Chance(40)) points[i].y = points[i - 1].y;
    else if (i > 0 && r.Chance(30)) points[i].x = points[i - 1].x;
    // The text is made after the straightening above, so that it shows the points Polyline
    // receives.
    text += Format("%s(%ld, %ld)", i ? ", " : "", static_cast<long>(points[i].x),
                   static_cast<long>(points[i].y));
  }
  const BOOL done = Polyline(d.Dc(), points, count);
  d.Log(Format("Polyline(%s; %d) = %d", text.c_str(), count, done));
}

void DrawFillRect(Drawing& d, Random& r, bool extreme) {
  // The braces fix the order of the four draws here as well. The corners are independent, so right
  // may be less than left and bottom less than top.
  const RECT rect{d.Coordinate(kWidth, extreme), d.Coordinate(kHeight, extreme),
                  d.Coordinate(kWidth, extreme), d.Coordinate(kHeight, extreme)};
  HBRUSH brush;
  std::string name;
  // Tells a brush made here, which must be deleted after the call, from a stock one, which is left
  // alone.
  bool own = false;
  if (r.Chance(25)) {
    // The stock brushes are numbered without gaps from WHITE_BRUSH, 0, to NULL_BRUSH, 5, so a
    // range covers them.
    const int stock = r.Between(WHITE_BRUSH, NULL_BRUSH);
    brush = static_cast<HBRUSH>(GetStockObject(stock));
    name = Format("stock brush %d", stock);
  } else {
    const COLORREF color = r.Pick(kColors);
    brush = CreateSolidBrush(color);
    own = true;
    name = Format("brush %06lX", static_cast<unsigned long>(color));
  }
  const int done = FillRect(d.Dc(), &rect, brush);
  d.Log(Format("FillRect(%ld, %ld, %ld, %ld; %s) = %d", static_cast<long>(rect.left),
               static_cast<long>(rect.top), static_cast<long>(rect.right),
               static_cast<long>(rect.bottom), name.c_str(), done));
  if (own) DeleteObject(brush);
}

void DrawPatBlt(Drawing& d, Random& r, bool extreme) {
  d.ChooseTools();
  // SRCCOPY and NOTSRCCOPY can come up although PatBlt has no source; the logged result shows how
  // the call answered.
  const Rop& rop = r.Pick(kRops);
  const int x = d.Coordinate(kWidth, extreme), y = d.Coordinate(kHeight, extreme);
  const int w = d.Size(extreme), h = d.Size(extreme);
  const BOOL done = PatBlt(d.Dc(), x, y, w, h, rop.code);
  d.Log(Format("PatBlt(%d, %d, %d, %d, %s) = %d", x, y, w, h, rop.name, done));
}

void DrawBitBlt(Drawing& d, Random& r, bool extreme) {
  d.ChooseTools();
  const Rop& rop = r.Pick(kRops);
  const int sw = r.Between(4, 30), sh = r.Between(4, 30);
  const COLORREF first = r.Pick(kColors), second = r.Pick(kColors);
  Picture source(sw, sh, first, second);
  d.Log(Format("picture %dx%d of %06lX and %06lX", sw, sh, static_cast<unsigned long>(first),
               static_cast<unsigned long>(second)));
  // The canvas then serves as its own source, and the two areas may overlap. The picture is made
  // and listed even so.
  const bool self = r.Chance(15);
  const int x = d.Coordinate(kWidth, extreme), y = d.Coordinate(kHeight, extreme);
  // The remainder keeps sizes between -39 and 39 even in extreme cases, where 65536 becomes 16 and
  // 100000 becomes 0, so only the position goes far.
  const int w = d.Size(extreme) % 40, h = d.Size(extreme) % 40;
  // A source 10 wide starts anywhere from -5 to 10, the last being just past its right edge.
  const int sx = r.Between(-sw / 2, sw), sy = r.Between(-sh / 2, sh);
  const BOOL done = BitBlt(d.Dc(), x, y, w, h, self ? d.Dc() : source.Dc(), sx, sy, rop.code);
  d.Log(Format("BitBlt(%d, %d, %d, %d, %s %dx%d, %d, %d, %s) = %d", x, y, w, h,
               self ? "itself" : "picture", self ? kWidth : sw, self ? kHeight : sh, sx, sy,
               rop.name, done));
}

void DrawTransparent(Drawing& d, Random& r, bool extreme) {
  const int sw = r.Between(3, 24), sh = r.Between(3, 24);
  const COLORREF first = r.Pick(kColors), second = r.Pick(kColors);
  Picture source(sw, sh, first, second);
  d.Log(Format("picture %dx%d of %06lX and %06lX", sw, sh, static_cast<unsigned long>(first),
               static_cast<unsigned long>(second)));
  const bool fromBitmap = r.Chance(40);
  const int x = d.Coordinate(kWidth, extreme), y = d.Coordinate(kHeight, extreme);
  // Sizes of the destination and the source: the same, shrunk or enlarged, at times empty.
  int srcW = r.Chance(5) ? r.Between(-3, 0) : r.Between(1, sw + 4);
  int srcH = r.Chance(5) ? r.Between(-3, 0) : r.Between(1, sh + 4);
  int w, h;
  // In turn: the same size, a free size, a whole multiple of the source, and a tiny size that may
  // be zero or negative. A multiple of an empty or negative source is itself empty or negative.
  switch (r.Between(0, 3)) {
    case 0: w = srcW; h = srcH; break;
    case 1: w = r.Between(1, 40); h = r.Between(1, 36); break;
    case 2: w = srcW * r.Between(2, 4); h = srcH * r.Between(1, 3); break;
    default: w = r.Between(-4, 2); h = r.Between(-4, 2); break;
  }
  if (extreme && r.Chance(50)) w = d.Size(true);
  const int sx = r.Between(-sw / 2, sw - 1), sy = r.Between(-sh / 2, sh - 1);
  const COLORREF key = r.Chance(80) ? RGB(255, 0, 255) : r.Pick(kColors);
  // TransparentImage takes either a context or a bitmap as its source. The handle remains the
  // Picture's, so it is not deleted here.
  HBITMAP bitmap = fromBitmap ? source.Release() : NULL;
  const BOOL done = TransparentImage(d.Dc(), x, y, w, h,
                                     fromBitmap ? static_cast<HANDLE>(bitmap) : source.Dc(), sx,
                                     sy, srcW, srcH, key);
  d.Log(Format("TransparentImage(%d, %d, %d, %d, %s %dx%d, %d, %d, %d, %d, %06lX) = %d", x, y, w,
               h, fromBitmap ? "bitmap" : "picture", sw, sh, sx, sy, srcW, srcH,
               static_cast<unsigned long>(key), done));
}

void DrawStretch(Drawing& d, Random& r, bool /*extreme*/) {
  const int sw = r.Between(1, CodedPicture::kSide), sh = r.Between(1, CodedPicture::kSide);
  HDC source = CreateCompatibleDC(NULL);
  HBITMAP bitmap = NewCanvasBitmap(sw, sh);
  HGDIOBJ old = SelectObject(source, bitmap);
  // Neither sw nor sh exceeds kSide, so this copy lies wholly inside the coded picture.
  BitBlt(source, 0, 0, sw, sh, d.Coded().Dc(), 0, 0, SRCCOPY);
  // The source rectangle may stick out on both sides: for a bitmap 10 wide, sx = -4 and srcW = 16
  // cover columns -4 to 11.
  const int srcW = r.Between(1, sw + 6), srcH = r.Between(1, sh + 6);
  const int sx = r.Chance(50) ? 0 : r.Between(-4, sw - 1);
  const int sy = r.Chance(50) ? 0 : r.Between(-4, sh - 1);
  const int w = r.Between(1, kWidth), h = r.Between(1, kHeight);
  // The key matches no coded colour, since their reds are multiples of 8, so no source pixel is
  // left out as transparent.
  const BOOL done = TransparentImage(d.Dc(), 0, 0, w, h, source, sx, sy, srcW, srcH, RGB(1, 2, 3));
  d.Log(Format("TransparentImage(0, 0, %d, %d, coded %dx%d, %d, %d, %d, %d, 030201) = %d", w, h,
               sw, sh, sx, sy, srcW, srcH, done));
  SelectObject(source, old);
  DeleteDC(source);
  DeleteObject(bitmap);
}

void DrawGameBitmap(Drawing& d, Random& r, bool /*extreme*/) {
  const WORD id = r.Pick(kGameBitmaps);
  HBITMAP bitmap = LoadBitmapW(ProgramInstance(), MAKEINTRESOURCEW(id));
  BITMAP info{};
  GetObjectW(bitmap, sizeof info, &info);
  const int bw = info.bmWidth, bh = info.bmHeight;
  // Reaches from 4 pixels before the bitmap to 4 before its far edge, so with the sizes below the
  // source can run out at either end.
  const int sx = r.Between(-4, bw > 8 ? bw - 4 : 4), sy = r.Between(-4, bh > 8 ? bh - 4 : 4);
  const int srcW = r.Between(1, bw < 40 ? bw + 2 : 40), srcH = r.Between(1, bh < 36 ? bh + 2 : 36);
  const int x = r.Between(-8, kWidth - 4), y = r.Between(-8, kHeight - 4);
  if (r.Chance(60)) {
    int w = srcW, h = srcH;
    if (r.Chance(60)) {
      w = r.Between(1, 48);
      h = r.Between(1, 40);
    }
    const BOOL done = TransparentImage(d.Dc(), x, y, w, h, bitmap, sx, sy, srcW, srcH,
                                       RGB(255, 0, 255));
    d.Log(Format("TransparentImage(%d, %d, %d, %d, game bitmap %u %dx%d, %d, %d, %d, %d, "
                 "FF00FF) = %d",
                 x, y, w, h, id, bw, bh, sx, sy, srcW, srcH, done));
  } else {
    HDC source = CreateCompatibleDC(d.Dc());
    HGDIOBJ old = SelectObject(source, bitmap);
    const Rop& rop = r.Chance(50) ? kRops[0] : kRops[1];
    const BOOL done = BitBlt(d.Dc(), x, y, srcW, srcH, source, sx, sy, rop.code);
    d.Log(Format("BitBlt(%d, %d, %d, %d, game bitmap %u %dx%d, %d, %d, %s) = %d", x, y, srcW,
                 srcH, id, bw, bh, sx, sy, rop.name, done));
    // The bitmap must be out of the context before the DeleteObject that both branches share.
    SelectObject(source, old);
    DeleteDC(source);
  }
  DeleteObject(bitmap);
}

}  // namespace generated

namespace {

using Kind = void (*)(Drawing&, Random&, bool);
struct KindOf {
  const char* name;
  Kind draw;
};
// The position in this table is the number drawn for a kind, so a new order changes what a seed
// draws. The gamebitmap entry must stay last, because extreme cases leave it out by drawing one
// index less.
const KindOf kKinds[] = {
    {"rectangle", generated::DrawRectangle}, {"polyline", generated::DrawPolyline},
    {"fillrect", generated::DrawFillRect},   {"patblt", generated::DrawPatBlt},
    {"bitblt", generated::DrawBitBlt},       {"transparent", generated::DrawTransparent},
    {"stretch", generated::DrawStretch},      {"gamebitmap", generated::DrawGameBitmap},
};
constexpr int kSingleKinds = sizeof kKinds / sizeof kKinds[0];

bool WriteAll(const std::string& path, const void* data, size_t size) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(data, 1, size, file) == size;
  // The file is closed even after a short write, and a failing fclose counts as failure, since
  // buffered bytes may only reach the disk then.
  return std::fclose(file) == 0 && written;
}

}  // namespace

bool DrawGeneratedCases(const char* folder, uint64_t seed, int count) {
  std::string listing = Format("seed %llu count %d canvas %dx%d\n",
                               static_cast<unsigned long long>(seed), count, kWidth, kHeight);
  // Made ahead of the loop because every Drawing keeps a reference to it.
  const CodedPicture coded;
  std::vector<unsigned char> pixels;
  // The cast comes first so that the product is not computed as int, which 400000 cases x 5760
  // bytes would overflow.
  pixels.reserve(static_cast<size_t>(count) * kWidth * kHeight * 3);
  // The case number is added to seed x 1000003, so neighbouring seeds share no case while count
  // stays at or below 1000003. Case 1000003 of seed 1 would equal case 0 of seed 2.
  for (int n = 0; n < count; ++n) {
    // Each case from a generator of its own, so that one case can be drawn again alone.
    Random random(seed * 1000003u + static_cast<uint64_t>(n));
    // Single calls, then mixed sequences, then far coordinates.
    const int pick = random.Between(0, kSingleKinds + 1);
    std::string kind;
    {
      Drawing drawing(random, coded);
      // With eight kinds pick runs from 0 to 9: 0 to 7 name a single kind, 8 is a mixed case and 9
      // an extreme one.
      if (pick < kSingleKinds) {
        kind = kKinds[pick].name;
        kKinds[pick].draw(drawing, random, false);
      } else {
        const bool extreme = pick == kSingleKinds + 1;
        kind = extreme ? "extreme" : "mixed";
        // One call with far coordinates, so that a difference tells which call made it.
        const int calls = extreme ? 1 : random.Between(2, 6);
        for (int c = 0; c < calls; ++c) {
          // The game's bitmaps take no far coordinates.
          const KindOf& k = kKinds[random.Between(0, kSingleKinds - (extreme ? 2 : 1))];
          k.draw(drawing, random, extreme);
        }
      }
      // The bitmap and the listing belong to drawing, so both are read before the block ends and
      // its destructor runs.
      const std::vector<uint32_t> canvas = ReadCanvasBitmap(drawing.Bitmap(), kWidth, kHeight);
      for (uint32_t p : canvas) {
        // The bytes go out from bits 16 to 23 downwards and the top byte is dropped: 0x0012C85A
        // becomes 12 C8 5A.
        pixels.push_back(static_cast<unsigned char>(p >> 16));
        pixels.push_back(static_cast<unsigned char>(p >> 8));
        pixels.push_back(static_cast<unsigned char>(p));
      }
      listing += Format("case %d %s\n", n, kind.c_str()) + drawing.Listing();
    }
  }
  const std::string base = std::string(folder) + "/generated";
  // When the pixels cannot be written the listing is not attempted, and the result is false.
  return WriteAll(base + ".bin", pixels.data(), pixels.size()) &&
         WriteAll(base + ".txt", listing.data(), listing.size());
}
