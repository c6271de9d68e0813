// The drawing program: every figure the game and the device's shell and controls draw, each
// drawn into a memory bitmap of its own and written as a binary PPM picture, one file a case.
// Built twice from this source, for the platform and for our device; a comparison of the two
// folders tells which pixels differ. The mazes are the game's own, carved and painted by its
// maze sources; mazes.txt lists each one's cells and the generator's first draws, so that a
// difference of pictures can be told from a difference of mazes.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/app.h"
#include "maze/generator.h"
#include "maze/grid.h"
#include "maze/maze_window.h"
#include "maze/render.h"
#include "resources/resource.h"
#include "tests/conformance/drawing/canvas.h"
#include "tests/conformance/drawing/generated.h"
#include "title/sprite.h"

using namespace maze;

// What the game's sources drawn here refer to.
HINSTANCE appInstance = NULL;
HBITMAP digitFont = NULL;
HDC mazeBuffer = NULL;
RECT mazeSquare;

static DWORD tickCount = 0;
DWORD ConformanceTickCount(void) { return tickCount; }

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0),
                   kBlue = RGB(0, 0, 255), kGreen = RGB(0, 128, 0), kRed = RGB(255, 0, 0),
                   kMagenta = RGB(255, 0, 255), kGrey = RGB(128, 128, 128);

class Output {
 public:
  explicit Output(const char* folder) : folder_(folder) {}

  // Writes the canvas as <name>.ppm.
  bool Picture(const std::string& name, HBITMAP canvas, int width, int height) {
    const std::vector<uint32_t> pixels = ReadCanvasBitmap(canvas, width, height);
    FILE* file = std::fopen((folder_ + "/" + name + ".ppm").c_str(), "wb");
    if (file == nullptr) return Fail(name);
    std::fprintf(file, "P6\n%d %d\n255\n", width, height);
    std::vector<unsigned char> row(static_cast<size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
        row[3 * x] = (p >> 16) & 0xFF;
        row[3 * x + 1] = (p >> 8) & 0xFF;
        row[3 * x + 2] = p & 0xFF;
      }
      std::fwrite(row.data(), 1, row.size(), file);
    }
    return std::fclose(file) == 0 || Fail(name);
  }
  bool Text(const std::string& name, const std::string& text) {
    FILE* file = std::fopen((folder_ + "/" + name).c_str(), "wb");
    if (file == nullptr) return Fail(name);
    std::fwrite(text.data(), 1, text.size(), file);
    return std::fclose(file) == 0 || Fail(name);
  }
  bool Failed() const { return failed_; }

 private:
  bool Fail(const std::string& name) {
    std::fprintf(stderr, "drawing: cannot write %s in %s\n", name.c_str(), folder_.c_str());
    failed_ = true;
    return false;
  }
  std::string folder_;
  bool failed_ = false;
};

// A canvas of one colour for one case, released when done.
class Case {
 public:
  Case(int width, int height, COLORREF background = kWhite)
      : width_(width),
        height_(height),
        dc_(CreateCompatibleDC(NULL)),
        bitmap_(NewCanvasBitmap(width, height)),
        old_(SelectObject(dc_, bitmap_)) {
    Fill(RECT{0, 0, width, height}, background);
  }
  ~Case() {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  Case(const Case&) = delete;
  Case& operator=(const Case&) = delete;

  HDC Dc() const { return dc_; }
  void Fill(RECT rect, COLORREF color) const {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc_, &rect, brush);
    DeleteObject(brush);
  }
  bool Write(Output& out, const std::string& name) const {
    return out.Picture(name, bitmap_, width_, height_);
  }

 private:
  int width_, height_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

// Selects a pen and a brush for the lifetime of this, and deletes them after.
class Tools {
 public:
  // A brush colour of ~0 leaves the context's own brush; a pen width of -1 its own pen.
  Tools(HDC dc, int penWidth, COLORREF penColor, COLORREF brushColor = ~COLORREF{0})
      : dc_(dc) {
    if (penWidth >= 0) {
      pen_ = CreatePen(PS_SOLID, penWidth, penColor);
      oldPen_ = SelectObject(dc, pen_);
    }
    if (brushColor != ~COLORREF{0}) {
      brush_ = CreateSolidBrush(brushColor);
      oldBrush_ = SelectObject(dc, brush_);
    }
  }
  ~Tools() {
    if (pen_ != NULL) {
      SelectObject(dc_, oldPen_);
      DeleteObject(pen_);
    }
    if (brush_ != NULL) {
      SelectObject(dc_, oldBrush_);
      DeleteObject(brush_);
    }
  }
  Tools(const Tools&) = delete;
  Tools& operator=(const Tools&) = delete;

 private:
  HDC dc_;
  HPEN pen_ = NULL;
  HBRUSH brush_ = NULL;
  HGDIOBJ oldPen_ = NULL, oldBrush_ = NULL;
};

void Line(HDC dc, int x1, int y1, int x2, int y2) {
  POINT points[2] = {{x1, y1}, {x2, y2}};
  Polyline(dc, points, 2);
}

std::string Name(const char* format, int a, int b = 0, int c = 0) {
  char name[96];
  std::snprintf(name, sizeof name, format, a, b, c);
  return name;
}

// Rectangle: the context's own pen and brush, and each pen and brush the game draws with.
void Rectangles(Output& out) {
  struct RectangleCase {
    const char* name;
    int penWidth;  // -1: the context's own pen
    COLORREF pen, brush;  // brush ~0: the context's own brush
  };
  static const RectangleCase kCases[] = {
      {"rectangle-defaults", -1, kBlack, ~COLORREF{0}},
      {"rectangle-pen1-white-brush-white", 1, kWhite, kWhite},
      {"rectangle-pen1-green-brush-green", 1, kGreen, kGreen},
      {"rectangle-pen1-black-brush-blue", 1, kBlack, kBlue},
      {"rectangle-pen2-black-brush-white", 2, kBlack, kWhite},
      {"rectangle-pen3-black", 3, kBlack, ~COLORREF{0}},
      {"rectangle-pen3-red-brush-blue", 3, kRed, kBlue},
      {"rectangle-pen0-black-brush-green", 0, kBlack, kGreen},
  };
  for (const RectangleCase& c : kCases) {
    Case canvas(40, 40, kGrey);
    Tools tools(canvas.Dc(), c.penWidth, c.pen, c.brush);
    Rectangle(canvas.Dc(), 6, 6, 30, 25);     // wide
    Rectangle(canvas.Dc(), 33, 4, 37, 36);    // narrow
    Rectangle(canvas.Dc(), 4, 29, 6, 31);     // 2 x 2
    Rectangle(canvas.Dc(), 10, 30, 11, 31);   // 1 x 1
    Rectangle(canvas.Dc(), 0, 38, 40, 45);    // past the bottom
    Rectangle(canvas.Dc(), 14, 30, 15, 36);   // 1 wide
    Rectangle(canvas.Dc(), 17, 33, 23, 34);   // 1 high
    Rectangle(canvas.Dc(), 25, 30, 27, 31);   // 2 x 1
    Rectangle(canvas.Dc(), 29, 30, 30, 32);   // 1 x 2
    canvas.Write(out, c.name);
  }
}

// Two-point lines from the centre in all eight directions and at odd slopes, long and short,
// with each pen width.
void Lines(Output& out) {
  struct Direction {
    int dx, dy;
  };
  static const Direction kDirections[] = {
      {14, 0},  {14, 14},  {0, 14},  {-14, 14}, {-14, 0}, {-14, -14}, {0, -14}, {14, -14},
      {13, 5},  {5, 13},   {-11, 4}, {-3, 14},  {-13, -6}, {-2, -9},  {9, -13}, {12, -1},
      {1, 0},   {0, 1},    {-1, 0},  {0, -1},   {2, 0},   {0, 2},     {1, 1},   {2, 1},
  };
  static const int kWidths[] = {1, 2, 3};
  for (int width : kWidths) {
    for (const Direction& d : kDirections) {
      Case canvas(32, 32);
      {
        Tools tools(canvas.Dc(), width, kBlue);
        Line(canvas.Dc(), 16, 16, 16 + d.dx, 16 + d.dy);
      }
      canvas.Write(out, Name("line-pen%d-%+d%+d", width, d.dx, d.dy));
    }
  }
  // A sweep of slopes for the pens that fill a band: a line in each cell of a 10 x 10 grid, its
  // run and rise every odd number from -9 to 9, centred in its cell.
  for (int width = 2; width <= 5; ++width) {
    Case canvas(240, 240);
    {
      Tools tools(canvas.Dc(), width, kBlue);
      for (int row = 0; row < 10; ++row)
        for (int column = 0; column < 10; ++column) {
          const int dx = 2 * column - 9, dy = 2 * row - 9;
          const int x = 24 * column + 12 - dx / 2, y = 24 * row + 12 - dy / 2;
          Line(canvas.Dc(), x, y, x + dx, y + dy);
        }
    }
    canvas.Write(out, Name("line-pen%d-slopes", width));
  }
  // The ends of wider pens than the game's, across and along.
  for (int width = 4; width <= 9; ++width) {
    Case canvas(40, 40);
    {
      Tools tools(canvas.Dc(), width, kBlue);
      Line(canvas.Dc(), 12, 12, 28, 12);
      Line(canvas.Dc(), 12, 28, 12, 20);
    }
    canvas.Write(out, Name("line-pen%d-across-and-along", width));
  }
}

// A source picture for the copies: four colours and a diagonal.
void PaintSource(const Case& source) {
  source.Fill(RECT{0, 0, 12, 10}, kRed);
  source.Fill(RECT{12, 0, 24, 10}, kMagenta);
  source.Fill(RECT{0, 10, 12, 20}, kGreen);
  source.Fill(RECT{12, 10, 24, 20}, kBlack);
  for (int i = 0; i < 20; ++i) source.Fill(RECT{i, i, i + 1, i + 1}, kBlue);
}

void Fills(Output& out) {
  {
    Case canvas(32, 32);
    canvas.Fill(RECT{4, 4, 20, 12}, kBlue);
    canvas.Fill(RECT{10, 8, 30, 30}, kGreen);
    canvas.Fill(RECT{20, 2, 20, 20}, kRed);  // empty
    canvas.Fill(RECT{-5, 28, 50, 40}, kBlack);
    canvas.Write(out, "fillrect");
  }
  struct RopCase {
    const char* name;
    DWORD rop;
  };
  static const RopCase kPats[] = {
      {"patblt-blackness", BLACKNESS},
      {"patblt-whiteness", WHITENESS},
      {"patblt-patcopy", PATCOPY},
  };
  for (const RopCase& c : kPats) {
    Case canvas(32, 32, kGrey);
    Tools tools(canvas.Dc(), -1, kBlack, kBlue);
    PatBlt(canvas.Dc(), 3, 5, 20, 17, c.rop);
    PatBlt(canvas.Dc(), 25, 25, 20, 20, c.rop);  // past the corner
    canvas.Write(out, c.name);
  }
  static const RopCase kBlits[] = {
      {"bitblt-srccopy", SRCCOPY},
      {"bitblt-notsrccopy", NOTSRCCOPY},
  };
  for (const RopCase& c : kBlits) {
    Case source(24, 20);
    PaintSource(source);
    Case canvas(40, 40, kGrey);
    BitBlt(canvas.Dc(), 2, 3, 24, 20, source.Dc(), 0, 0, c.rop);
    BitBlt(canvas.Dc(), 30, 20, 20, 30, source.Dc(), 4, 2, c.rop);  // past the corner
    canvas.Write(out, c.name);
  }
}

// TransparentImage with the magenta key, from a context and from a bitmap, whole and in part.
void Transparent(Output& out) {
  Case source(24, 20);
  PaintSource(source);
  {
    Case canvas(40, 40, kGrey);
    TransparentImage(canvas.Dc(), 3, 4, 24, 20, source.Dc(), 0, 0, 24, 20, kMagenta);
    TransparentImage(canvas.Dc(), 20, 26, 12, 10, source.Dc(), 12, 0, 12, 10, kMagenta);
    canvas.Write(out, "transparent-from-dc");
  }
  HBITMAP digits = LoadBitmapW(appInstance, MAKEINTRESOURCEW(IDB_DIGITS));
  {
    Case canvas(60, 20, kGrey);
    for (int i = 0; i < 6; ++i)
      TransparentImage(canvas.Dc(), 2 + 9 * i, 2, 9, 16, digits, 0, 16 * (i + 4), 9, 16,
                       COLOR_KEY);
    canvas.Write(out, "transparent-from-bitmap");
  }
  DeleteObject(digits);
}

// The maze window's time display at three times, as the game draws it: the frame, then two
// digits for the minutes and two for the seconds.
void TimeDisplays(Output& out) {
  static const int kTimes[][2] = {{0, 0}, {12, 34}, {56, 789 % 60}};
  digitFont = LoadBitmapW(appInstance, MAKEINTRESOURCEW(IDB_DIGITS));
  for (const auto& time : kTimes) {
    Case canvas(240, 40, kGrey);
    Sprite frame;
    InitSprite(&frame);
    frame.dc = canvas.Dc();
    frame.resourceId = IDB_TIME_FRAME;
    if (!LoadSprite(appInstance, &frame)) continue;
    frame.x = (234 - frame.width) / 2;
    frame.y = 4;
    DrawSprite(frame, COLOR_KEY);
    const int values[2] = {time[0], time[1]};
    const int places[2][2] = {{49, 59}, {72, 82}};
    for (int v = 0; v < 2; ++v) {
      const int digits[2] = {values[v] / 10, values[v] % 10};
      for (int d = 0; d < 2; ++d)
        TransparentImage(canvas.Dc(), frame.x + places[v][d], frame.y + 4, 9, 16, digitFont, 0,
                         digits[d] * 16, 9, 16, COLOR_KEY);
    }
    FreeSprite(&frame);
    canvas.Write(out, Name("time-%02d-%02d", time[0], time[1]));
  }
  DeleteObject(digitFont);
  digitFont = NULL;
}

// The title window's picture: the tiles, the logo, the copyright and the call to tap.
void Title(Output& out) {
  Case canvas(240, 294);
  TileBitmap(canvas.Dc(), 0, 0, 240, 294, IDB_TILE);
  struct Place {
    WORD id;
    int y;  // -1: 16 above the bottom; -2: the middle
  };
  static const Place kSprites[] = {{IDB_LOGO, 8}, {IDB_COPYRIGHT, -1}, {IDB_TAP_TO_START, -2}};
  for (const Place& p : kSprites) {
    Sprite sprite;
    InitSprite(&sprite);
    sprite.dc = canvas.Dc();
    sprite.resourceId = p.id;
    if (!LoadSprite(appInstance, &sprite)) continue;
    sprite.x = (240 - sprite.width) / 2;
    sprite.y = p.y >= 0 ? p.y : p.y == -1 ? 294 - sprite.height - 16 : 294 / 2;
    DrawSprite(sprite, COLOR_KEY);
    FreeSprite(&sprite);
  }
  canvas.Write(out, "title");
}

// The bar's buttons, normal (copied) and pressed (inverted).
void BarButtons(Output& out) {
  struct Button {
    const char* name;
    WORD id;
  };
  static const Button kButtons[] = {{"about", IDB_ABOUT_BUTTON},
                                    {"options", IDB_OPTIONS_BUTTON},
                                    {"restart", IDB_RESTART_BUTTON},
                                    {"return", IDB_RETURN_BUTTON}};
  for (const Button& b : kButtons) {
    HBITMAP bitmap = LoadBitmapW(appInstance, MAKEINTRESOURCEW(b.id));
    if (bitmap == NULL) continue;
    BITMAP info;
    GetObjectW(bitmap, sizeof(info), &info);
    for (DWORD rop : {SRCCOPY, NOTSRCCOPY}) {
      Case canvas(info.bmWidth, info.bmHeight, kGrey);
      CopyBitmap(canvas.Dc(), 0, 0, bitmap, 0, 0, info.bmWidth, info.bmHeight, rop);
      canvas.Write(out, std::string("button-") + b.name +
                            (rop == SRCCOPY ? "-normal" : "-pressed"));
    }
    DeleteObject(bitmap);
  }
}

// Marks the first half of the way from the entrance to the exit as the trail.
void MarkTrail() {
  static LONG from[GRID_SIDE * GRID_SIDE];
  static LONG queue[GRID_SIDE * GRID_SIDE];
  const LONG startIndex = start.x * GRID_SIDE + start.y;
  const LONG exitIndex = maze::exit.x * GRID_SIDE + maze::exit.y;
  for (LONG& f : from) f = -1;
  LONG head = 0, tail = 0;
  queue[tail++] = startIndex;
  from[startIndex] = startIndex;
  static const WORD kClosed[4] = {CELL_CLOSED_TOP, CELL_CLOSED_BOTTOM, CELL_CLOSED_RIGHT,
                                  CELL_CLOSED_LEFT};
  static const LONG kStepX[4] = {0, 0, 1, -1}, kStepY[4] = {-1, 1, 0, 0};
  while (head < tail) {
    const LONG at = queue[head++];
    for (int d = 0; d < 4; ++d) {
      // The entrance and the exit are open to the outside.
      const LONG x = at / GRID_SIDE + kStepX[d], y = at % GRID_SIDE + kStepY[d];
      if ((grid.cells[at] & kClosed[d]) || x < 0 || x >= grid.cols || y < 0 || y >= grid.rows)
        continue;
      const LONG next = x * GRID_SIDE + y;
      if (from[next] >= 0) continue;
      from[next] = at;
      queue[tail++] = next;
    }
  }
  std::vector<LONG> way;
  for (LONG at = exitIndex; from[at] >= 0 && at != startIndex; at = from[at]) way.push_back(at);
  way.push_back(startIndex);
  for (size_t i = way.size() / 2; i < way.size(); ++i) grid.cells[way[i]] |= CELL_TRAIL;
}

// A maze of every size, carved from a fixed tick count and painted by the game.
void Mazes(Output& out) {
  std::string listing;
  for (LONG size = 10; size <= 25; ++size) {
    Case canvas(240, 294);
    mazeBuffer = canvas.Dc();
    mazeSquare = RECT{6, 294 - 240 + 6, 240 - 6, 294 - 6};
    tickCount = 1000u + static_cast<DWORD>(size) * 7919u;

    srand(tickCount);
    listing += Name("maze %d: seed %d, draws", size, static_cast<int>(tickCount));
    for (int i = 0; i < 8; ++i) listing += Name(" %d", rand());
    listing += "\n";

    TileBitmap(mazeBuffer, 0, 0, 240, 294, IDB_TILE);
    ResetGrid(size, size);
    GenerateMaze();
    MarkTrail();
    PaintMaze();
    listing += Name("  entrance %d, exit %d, cells", start.x, maze::exit.x);
    for (LONG x = 0; x < size; ++x)
      for (LONG y = 0; y < size; ++y) listing += Name(" %x", grid.cells[x * GRID_SIDE + y]);
    listing += "\n";
    canvas.Write(out, Name("maze-%d", size));
    mazeBuffer = NULL;
  }
  out.Text("mazes.txt", listing);
}

}  // namespace

int RunProgram(int argc, char** argv) {
  const char* folder = nullptr;
  unsigned long long seed = 1;
  long count = 4000;
  bool generatedOnly = false, understood = true;
  for (int i = 1; i < argc && understood; ++i) {
    const std::string arg = argv[i];
    char* end = nullptr;
    if (arg == "--seed" && i + 1 < argc) {
      seed = std::strtoull(argv[++i], &end, 10);
      understood = *end == '\0';
    } else if (arg == "--count" && i + 1 < argc) {
      count = std::strtol(argv[++i], &end, 10);
      understood = *end == '\0' && count >= 0 && count <= 1000000;
    } else if (arg == "--generated-only") {
      generatedOnly = true;
    } else {
      understood = folder == nullptr && arg.compare(0, 2, "--") != 0;
      folder = argv[i];
    }
  }
  if (!understood || folder == nullptr) {
    std::fprintf(stderr,
                 "usage: drawing <folder> [--seed <seed>] [--count <cases>] [--generated-only]\n");
    return 2;
  }
  appInstance = ProgramInstance();
  if (!DrawGeneratedCases(folder, seed, static_cast<int>(count))) {
    std::fprintf(stderr, "drawing: cannot write the generated cases in %s\n", folder);
    return 1;
  }
  if (generatedOnly) return 0;
  Output out(folder);
  Rectangles(out);
  Lines(out);
  Fills(out);
  Transparent(out);
  TimeDisplays(out);
  Title(out);
  BarButtons(out);
  Mazes(out);
  return out.Failed() ? 1 : 0;
}
