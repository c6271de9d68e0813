// Maze rendering, checked on the pixels of the off-screen picture.
#include "maze/render.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "gdi/inspect.h"
#include "maze/grid.h"
#include "maze/maze_window.h"
#include "maze_checks.h"
#include "maze_scene.h"

namespace {

using maze_test::Cell;

constexpr COLORREF kWhite = 0x00FFFFFF;
constexpr COLORREF kBlack = 0x00000000;
constexpr COLORREF kBlue = 0x00FF0000;
constexpr COLORREF kGreen = 0x00008000;

// The pixel rectangle of a cell: single-precision cell size, each product and sum rounded to
// single precision and truncated, as the worked examples of the column sides below pin down.
struct Box {
  LONG l, t, r, b;
  LONG cx() const { return r - (r - l) / 2; }
  LONG cy() const { return b - (b - t) / 2; }
};
Box CellBox(LONG x, LONG y) {
  const float size =
      static_cast<float>(mazeSquare.right - mazeSquare.left) / static_cast<float>(maze::grid.cols);
  const float left = static_cast<float>(mazeSquare.left), top = static_cast<float>(mazeSquare.top);
  auto side = [size](LONG i, float origin) {
    const float product = static_cast<float>(i) * size;
    return static_cast<LONG>(product + origin);
  };
  return Box{side(x, left), side(y, top), side(x + 1, left), side(y + 1, top)};
}

// Clears the wall pair between a cell and its neighbour in a direction.
void OpenSide(LONG x, LONG y, WORD wall) {
  Cell(x, y) &= static_cast<WORD>(~wall);
  if (wall == CELL_WALL_TOP) Cell(x, y - 1) &= static_cast<WORD>(~CELL_WALL_BOTTOM);
  if (wall == CELL_WALL_BOTTOM) Cell(x, y + 1) &= static_cast<WORD>(~CELL_WALL_TOP);
  if (wall == CELL_WALL_RIGHT) Cell(x + 1, y) &= static_cast<WORD>(~CELL_WALL_LEFT);
  if (wall == CELL_WALL_LEFT) Cell(x - 1, y) &= static_cast<WORD>(~CELL_WALL_RIGHT);
}

class RenderTest : public testing::Test {
 protected:
  // A closed grid with the entrance and the exit as the generator makes them, outside marked.
  void Grid(LONG size, LONG entranceX, LONG exitX) {
    ResetGrid(size, size);
    maze_test::FillOutside(size, size);
    maze::start = {entranceX, size - 1};
    maze::exit = {exitX, 0};
    maze::player = maze::start;
    Cell(entranceX, size - 1) |= CELL_START;
    Cell(entranceX, size - 1) &= static_cast<WORD>(~CELL_CLOSED_BOTTOM);
    Cell(exitX, 0) |= CELL_EXIT;
    Cell(exitX, 0) &= static_cast<WORD>(~CELL_CLOSED_TOP);
  }

  // The columns of row y that hold the colour, between x0 and x1 inclusive.
  std::vector<LONG> ColumnsOf(COLORREF colour, LONG y, LONG x0, LONG x1) const {
    std::vector<LONG> xs;
    for (LONG x = x0; x <= x1; ++x)
      if (scene_.Pixel(x, y) == colour) xs.push_back(x);
    return xs;
  }
  std::vector<LONG> RowsOf(COLORREF colour, LONG x, LONG y0, LONG y1) const {
    std::vector<LONG> ys;
    for (LONG y = y0; y <= y1; ++y)
      if (scene_.Pixel(x, y) == colour) ys.push_back(y);
    return ys;
  }

  zorvat::MazeScene scene_;
};

// Which columns a vertical line drawn by a pen of the given width covers, relative to the
// line's own column: wider pens are the platform's business, so they are measured, not assumed.
std::vector<LONG> PenColumns(int width) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 20, 20);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  RECT all{0, 0, 20, 20};
  HBRUSH white = CreateSolidBrush(kWhite);
  FillRect(dc, &all, white);
  DeleteObject(white);
  HPEN pen = CreatePen(PS_SOLID, width, kBlack);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  const POINT line[2] = {{10, 5}, {10, 15}};
  Polyline(dc, line, 2);
  std::vector<LONG> columns;
  for (LONG x = 0; x < 20; ++x)
    if (ce::gdi::PixelAt(dc, x, 10) == 0u) columns.push_back(x - 10);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
  SelectObject(dc, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return columns;
}

std::vector<LONG> Shifted(const std::vector<LONG>& offsets, LONG by) {
  std::vector<LONG> v;
  for (LONG o : offsets) v.push_back(o + by);
  return v;
}

// The sides of the cells on the square (6, 34)-(234, 262): with every side a thin wall, a
// scan line through the middle of a cell row is black exactly on the column sides.
TEST_F(RenderTest, CellSidesOnASquareFromSixTo234) {
  struct Case {
    LONG cols;
    LONG lastSide;            // the right side of the last column
    LONG lastRowSide;         // the bottom side of the last row
    std::vector<LONG> sides;  // all the column sides, where known
  };
  // With 21 and 23 columns the single-precision sum lands one pixel inside the square's right
  // side, but on its bottom side: 227.99998 + 6 rounds down to 233.99998, + 34 up to 262.
  const Case cases[] = {
      {10, 234, 262, {6, 28, 51, 74, 97, 120, 142, 165, 188, 211, 234}},
      {19, 234, 262, {}},
      {21, 233, 262, {}},
      {23, 233, 262, {}},
      {25, 234, 262, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cols << " columns");
    Grid(c.cols, 0, 0);
    for (LONG x = 0; x < c.cols; ++x)
      for (LONG y = 0; y < c.cols; ++y) Cell(x, y) &= static_cast<WORD>(~0xF0);  // thin border
    scene_.Clear();
    PaintMaze();

    const Box middle = CellBox(0, c.cols / 2);
    const std::vector<LONG> sides = ColumnsOf(kBlack, (middle.t + middle.b) / 2, 0, 239);
    ASSERT_EQ(sides.size(), static_cast<size_t>(c.cols + 1)) << testing::PrintToString(sides);
    EXPECT_EQ(sides.front(), 6);
    EXPECT_EQ(sides.back(), c.lastSide);
    if (!c.sides.empty()) {
      EXPECT_EQ(sides, c.sides);
    }
    // Every cell is as wide as the square allows, give or take the rounding.
    const LONG narrow = 228 / c.cols;
    for (size_t i = 1; i < sides.size(); ++i) {
      const LONG width = sides[i] - sides[i - 1];
      EXPECT_TRUE(width == narrow || width == narrow + 1) << "cell " << i - 1 << " is " << width;
    }
    // The rows, from the square's top 34, the same way.
    const Box first = CellBox(c.cols / 2, 0);
    const std::vector<LONG> rows = RowsOf(kBlack, (first.l + first.r) / 2, 0, 267);
    ASSERT_EQ(rows.size(), static_cast<size_t>(c.cols + 1)) << testing::PrintToString(rows);
    EXPECT_EQ(rows.front(), 34);
    EXPECT_EQ(rows.back(), c.lastRowSide);
    for (size_t i = 1; i < rows.size(); ++i) {
      const LONG height = rows[i] - rows[i - 1];
      EXPECT_TRUE(height == narrow || height == narrow + 1) << "row " << i - 1 << " is " << height;
    }
  }
}

// A cell 9 pixels wide, from 6 to 15, has its centre in column 11: a vertical trail through it
// is drawn on column 11.
TEST(RenderCentre, AnOddWidthPutsTheCentreNearerTheRightSide) {
  zorvat::MazeScene scene(102, 130);  // the square (6, 34)-(96, 124): 10 cells of 9 pixels
  ResetGrid(10, 10);
  maze::start = {5, 9};
  maze::exit = {5, 0};
  for (LONG y = 3; y <= 5; ++y) Cell(0, y) |= CELL_TRAIL;
  OpenSide(0, 3, CELL_WALL_BOTTOM);
  OpenSide(0, 4, CELL_WALL_BOTTOM);
  PaintMaze();

  const Box box = CellBox(0, 4);
  ASSERT_EQ(box.l, 6);
  ASSERT_EQ(box.r, 15);
  std::vector<LONG> blue;
  for (LONG x = box.l; x < box.r; ++x)
    if (scene.Pixel(x, box.t + 2) == kBlue) blue.push_back(x);
  EXPECT_EQ(blue, Shifted(PenColumns(2), 11));
}

// Inner walls are drawn with a 1-pixel pen, the outer border with a 3-pixel pen.
TEST_F(RenderTest, InnerWallsAreThinAndTheBorderIsThick) {
  Grid(10, 0, 9);
  PaintMaze();
  const Box cell = CellBox(4, 5);
  const LONG y = (cell.t + cell.b) / 2;
  const std::vector<LONG> thick = PenColumns(3);

  EXPECT_EQ(ColumnsOf(kBlack, y, cell.l - 3, cell.l + 3), std::vector<LONG>{cell.l});
  EXPECT_EQ(ColumnsOf(kBlack, y, 0, 10), Shifted(thick, 6));
  EXPECT_EQ(ColumnsOf(kBlack, y, 228, 239), Shifted(thick, 234));
  const LONG x = (cell.l + cell.r) / 2;
  EXPECT_EQ(RowsOf(kBlack, x, cell.t - 3, cell.t + 3), std::vector<LONG>{cell.t});
  EXPECT_EQ(RowsOf(kBlack, x, 28, 38), Shifted(thick, 34));
  EXPECT_EQ(RowsOf(kBlack, x, 256, 267), Shifted(thick, 262));
}

// A trail cell draws a half-segment from a side to its centre only through an open side and
// towards a neighbour that carries a mark.
TEST_F(RenderTest, TrailHalfSegmentsGoThroughOpenSidesToMarkedNeighbours) {
  struct Side {
    const char* name;
    WORD wall;
    LONG dx, dy;
  };
  const Side sides[] = {{"top", CELL_WALL_TOP, 0, -1},
                        {"bottom", CELL_WALL_BOTTOM, 0, 1},
                        {"right", CELL_WALL_RIGHT, 1, 0},
                        {"left", CELL_WALL_LEFT, -1, 0}};
  struct Case {
    const char* what;
    bool open;
    WORD neighbour;
    bool drawn;
  };
  const Case cases[] = {
      {"open, towards the trail", true, CELL_TRAIL, true},
      {"open, towards the entrance", true, CELL_START, true},
      {"open, towards the exit", true, CELL_EXIT, true},
      {"open, towards an unmarked cell", true, 0, false},
      {"a wall, towards the trail", false, CELL_TRAIL, false},
  };
  const LONG x = 4, y = 4;
  for (const Side& side : sides) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << side.name << " side " << c.what);
      Grid(10, 0, 9);
      Cell(x, y) |= CELL_TRAIL;
      Cell(x + side.dx, y + side.dy) |= c.neighbour;
      if (c.open) OpenSide(x, y, side.wall);
      PaintMaze();

      const Box box = CellBox(x, y);
      // The middle of the half-segment, inside the cell.
      const LONG px =
          side.dx == 0 ? box.cx() : (side.dx > 0 ? (box.cx() + box.r) / 2 : (box.l + box.cx()) / 2);
      const LONG py =
          side.dy == 0 ? box.cy() : (side.dy > 0 ? (box.cy() + box.b) / 2 : (box.t + box.cy()) / 2);
      EXPECT_EQ(scene_.Pixel(px, py) == kBlue, c.drawn);
      // Nothing of the trail in the other three quarters of the cell.
      for (const Side& other : sides) {
        if (&other == &side) continue;
        const LONG ox = other.dx == 0 ? box.cx() : (other.dx > 0 ? box.r - 2 : box.l + 2);
        const LONG oy = other.dy == 0 ? box.cy() : (other.dy > 0 ? box.b - 2 : box.t + 2);
        EXPECT_NE(scene_.Pixel(ox, oy), kBlue) << "towards the " << other.name;
      }
    }
  }
}

// The entrance's open bottom and the exit's open top lead out of the maze: no half-segment
// goes through them, though the store beyond them is full of marks.
TEST_F(RenderTest, NoTrailThroughTheEntrancesBottomOrTheExitsTop) {
  Grid(10, 3, 6);
  Cell(3, 9) |= CELL_TRAIL;
  Cell(3, 8) |= CELL_TRAIL;
  OpenSide(3, 9, CELL_WALL_TOP);
  Cell(6, 0) |= CELL_TRAIL;
  Cell(6, 1) |= CELL_TRAIL;
  OpenSide(6, 0, CELL_WALL_BOTTOM);
  PaintMaze();

  // The entrance square covers the middle of the cell; the trail shows above and below it.
  const Box entrance = CellBox(3, 9);
  EXPECT_EQ(scene_.Pixel(entrance.cx(), entrance.t + 1), kBlue) << "up";
  EXPECT_EQ(RowsOf(kBlue, entrance.cx(), entrance.b - 2, entrance.b + 2), std::vector<LONG>{});
  const Box exitBox = CellBox(6, 0);
  EXPECT_EQ(scene_.Pixel(exitBox.cx(), (exitBox.cy() + exitBox.b) / 2), kBlue) << "down";
  EXPECT_EQ(RowsOf(kBlue, exitBox.cx(), exitBox.t - 2, exitBox.cy() - 2), std::vector<LONG>{});
}

// The entrance: a green square inset 2 pixels. The exit: a green cross from corner to corner,
// inset 2 pixels.
TEST_F(RenderTest, EntranceSquareAndExitCross) {
  Grid(10, 3, 6);
  PaintMaze();

  const Box in = CellBox(3, 9);
  for (LONG y = in.t + 1; y <= in.b - 1; ++y) {
    SCOPED_TRACE(testing::Message() << "entrance row " << y);
    const bool inside = y >= in.t + 2 && y <= in.b - 3;
    std::vector<LONG> expected;
    if (inside)
      for (LONG x = in.l + 2; x <= in.r - 3; ++x) expected.push_back(x);
    EXPECT_EQ(ColumnsOf(kGreen, y, in.l, in.r), expected);
  }

  const Box out = CellBox(6, 0);
  const double x0 = out.l + 2, y0 = out.t + 2, x1 = out.r - 2, y1 = out.b - 2;
  // Along each diagonal, green within a pixel of the ideal line.
  for (double f : {0.2, 0.4, 0.5, 0.6, 0.8}) {
    SCOPED_TRACE(testing::Message() << "at " << f << " of the diagonals");
    const LONG y = static_cast<LONG>(std::lround(y0 + f * (y1 - y0)));
    const double down = x0 + (y - y0) / (y1 - y0) * (x1 - x0);  // (L+2, T+2) to (R-2, B-2)
    const double up = x1 - (y - y0) / (y1 - y0) * (x1 - x0);    // (L+2, B-2) to (R-2, T+2)
    const std::vector<LONG> green = ColumnsOf(kGreen, y, out.l, out.r);
    auto near = [&green](double at) {
      for (LONG x : green)
        if (std::abs(x - at) <= 1.0) return true;
      return false;
    };
    EXPECT_TRUE(near(down));
    EXPECT_TRUE(near(up));
    for (LONG x : green) EXPECT_TRUE(std::abs(x - down) <= 3.0 || std::abs(x - up) <= 3.0) << x;
  }
  // Nothing green on the middle of the sides, between the arms.
  EXPECT_NE(scene_.Pixel(out.cx(), out.t + 3), kGreen);
  EXPECT_NE(scene_.Pixel(out.l + 3, out.cy()), kGreen);
}

// PaintMaze makes and deletes its pens and brushes within each step: the count of live GDI
// objects and the pen and brush selected into the picture are as before, so that a second
// paint draws the same picture.
TEST_F(RenderTest, PaintMazeLeavesNoObjectBehindAndTheSelectionAsItWas) {
  scene_.Generate(25, 1234);
  const int objects = ce::gdi::LiveObjectCount();
  const HGDIOBJ pen = ce::gdi::SelectedObject(mazeBuffer, ce::gdi::ObjectKind::Pen);
  const HGDIOBJ brush = ce::gdi::SelectedObject(mazeBuffer, ce::gdi::ObjectKind::Brush);

  PaintMaze();
  const std::optional<ce::gdi::Surface> first = ce::gdi::CopyPixels(mazeBuffer);

  EXPECT_EQ(ce::gdi::LiveObjectCount(), objects);
  EXPECT_EQ(ce::gdi::SelectedObject(mazeBuffer, ce::gdi::ObjectKind::Pen), pen);
  EXPECT_EQ(ce::gdi::SelectedObject(mazeBuffer, ce::gdi::ObjectKind::Brush), brush);

  PaintCell(12, 12);
  EXPECT_EQ(ce::gdi::LiveObjectCount(), objects);
  PaintMaze();
  const std::optional<ce::gdi::Surface> second = ce::gdi::CopyPixels(mazeBuffer);
  ASSERT_TRUE(first && second);
  EXPECT_TRUE(first->pixels == second->pixels);
}

}  // namespace
