// Stylus navigation on hand-made grids: taps, drags, cut-backs, restarts, the hit test.
#include "maze/navigation.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/app.h"
#include "gdi/inspect.h"
#include "maze/grid.h"
#include "maze/maze_window.h"
#include "maze_checks.h"
#include "maze_scene.h"

namespace {

using maze_test::Cell;
using Cells = std::set<std::pair<LONG, LONG>>;

// A 10 x 10 grid of closed cells with its entrance at (2, 9) and its exit at (7, 0), on the
// maze square (6, 34)-(234, 262) of a 240 x 268 maze window; the store outside the area is
// full of marks. Corridors are opened by hand.
class NavigationTest : public testing::Test {
 protected:
  static constexpr LONG kSize = 10;
  static constexpr GridPos kEntrance{2, 9};
  static constexpr GridPos kExit{7, 0};
  static constexpr uint32_t kTrailPixel = 0x0000FF;  // pure blue

  void SetUp() override { Grid(kSize); }

  // A closed grid of size x size with the entrance and the exit as above.
  void Grid(LONG size) {
    ResetGrid(size, size);
    maze_test::FillOutside(size, size);
    maze::start = kEntrance;
    maze::start.y = size - 1;
    maze::exit = kExit;
    Cell(maze::start.x, maze::start.y) |= CELL_START;
    Cell(maze::start.x, maze::start.y) &= static_cast<WORD>(~CELL_CLOSED_BOTTOM);
    Cell(maze::exit.x, maze::exit.y) |= CELL_EXIT;
    Cell(maze::exit.x, maze::exit.y) &= static_cast<WORD>(~CELL_CLOSED_TOP);
    maze::player = maze::start;
    scene_.Window().update.Clear();
  }

  // Opens every side along the straight line of cells from a to b.
  static void Open(GridPos a, GridPos b) {
    while (a.x != b.x || a.y != b.y) {
      const LONG dx = b.x > a.x ? 1 : b.x < a.x ? -1 : 0;
      const LONG dy = dx != 0 ? 0 : b.y > a.y ? 1 : -1;
      const GridPos n{a.x + dx, a.y + dy};
      const WORD here = dx > 0   ? CELL_WALL_RIGHT
                        : dx < 0 ? CELL_WALL_LEFT
                        : dy > 0 ? CELL_WALL_BOTTOM
                                 : CELL_WALL_TOP;
      const WORD there = dx > 0   ? CELL_WALL_LEFT
                         : dx < 0 ? CELL_WALL_RIGHT
                         : dy > 0 ? CELL_WALL_TOP
                                  : CELL_WALL_BOTTOM;
      Cell(a.x, a.y) &= static_cast<WORD>(~here);
      Cell(n.x, n.y) &= static_cast<WORD>(~there);
      a = n;
    }
  }

  // Marks cells as trail and puts the player on the last one.
  static void Trail(const std::vector<GridPos>& cells) {
    for (GridPos p : cells) Cell(p.x, p.y) |= CELL_TRAIL;
    if (!cells.empty()) maze::player = cells.back();
  }

  static Cells TrailCells() {
    Cells cells;
    for (LONG x = 0; x < maze::grid.cols; ++x)
      for (LONG y = 0; y < maze::grid.rows; ++y)
        if (Cell(x, y) & CELL_TRAIL) cells.insert({x, y});
    return cells;
  }

  // A point well inside cell (x, y).
  static POINT At(LONG x, LONG y) {
    const double side = 228.0 / maze::grid.cols;
    return POINT{static_cast<LONG>(6 + (x + 0.5) * side), static_cast<LONG>(34 + (y + 0.5) * side)};
  }
  void Tap(GridPos p) { TapAt(At(p.x, p.y)); }
  void Drag(GridPos p) { DragAt(At(p.x, p.y)); }
  void TapAt(POINT p) { scene_.Apply({zorvat::Stroke::Kind::Tap, p.x, p.y}); }
  void DragAt(POINT p) { scene_.Apply({zorvat::Stroke::Kind::Drag, p.x, p.y}); }

  // Whether the stroke invalidated exactly the maze square (and nothing else), then forgets it.
  testing::AssertionResult TakeInvalidation() {
    ce::user::Region& update = scene_.Window().update;
    if (update.Empty()) return testing::AssertionFailure() << "nothing was invalidated";
    const RECT b = update.Bounds();
    update.Clear();
    if (b.left != 6 || b.top != 34 || b.right != 234 || b.bottom != 262)
      return testing::AssertionFailure() << "invalidated (" << b.left << ", " << b.top << ")-("
                                         << b.right << ", " << b.bottom << ")";
    return testing::AssertionSuccess();
  }
  bool NothingInvalidated() const { return scene_.Window().update.Empty(); }

  // Whether (x, y) lies on the first column or the first row of a cell, where the round end of
  // the neighbour's trail reaches.
  static bool OnCellsFirstLine(int x, int y) {
    const float cellSize = (float)(mazeSquare.right - mazeSquare.left) / (float)maze::grid.cols;
    for (LONG i = 1; i < maze::grid.cols; ++i) {
      if (x == (LONG)((float)i * cellSize + (float)mazeSquare.left)) return true;
      if (y == (LONG)((float)i * cellSize + (float)mazeSquare.top)) return true;
    }
    return false;
  }

  // Whether the cells repainted by the strokes leave the picture as a full paint of the grid
  // as it is now would draw it. The band of the outer border is left out: its 3-pixel lines
  // reach a pixel into the neighbouring cell beside the entrance and the exit, which a full
  // paint and a repaint of single cells cover in another order. So does the 2-pixel trail, whose
  // half-segment towards a neighbour covers the neighbour's first column or row as well: there
  // a repaint may leave the trail's colour that a full paint covers with the neighbour's.
  testing::AssertionResult PictureIsUpToDate() {
    const std::optional<ce::gdi::Surface> now = ce::gdi::CopyPixels(mazeBuffer);
    scene_.Clear();
    scene_.Paint();
    const std::optional<ce::gdi::Surface> full = ce::gdi::CopyPixels(mazeBuffer);
    if (!now || !full) return testing::AssertionFailure() << "no picture";
    for (int y = mazeSquare.top + 2; y <= mazeSquare.bottom - 2; ++y)
      for (int x = mazeSquare.left + 2; x <= mazeSquare.right - 2; ++x)
        if (now->At(x, y) != full->At(x, y) &&
            !(now->At(x, y) == kTrailPixel && OnCellsFirstLine(x, y)))
          return testing::AssertionFailure()
                 << "pixel (" << x << ", " << y << ") is " << std::hex << now->At(x, y)
                 << ", a full paint makes it " << full->At(x, y);
    return testing::AssertionSuccess();
  }

  static void ExpectPlayer(LONG x, LONG y) {
    EXPECT_EQ(maze::player.x, x);
    EXPECT_EQ(maze::player.y, y);
  }

  zorvat::MazeScene scene_;
};

// Straight runs of a tap: along the player's row or column until a closed side, the trail, or
// the exit stops them.
TEST_F(NavigationTest, TapRunsStraightUntilSomethingStopsIt) {
  struct Case {
    const char* what;
    std::vector<std::pair<GridPos, GridPos>> corridors;
    std::vector<GridPos> trail;  // the player stands on the last, or on the entrance
    GridPos tap;
    GridPos player;
    Cells added;  // the cells the run marks
  };
  const std::vector<GridPos> upColumnTwo{{2, 8}, {2, 7}, {2, 6}, {2, 5}, {2, 4},
                                         {2, 3}, {2, 2}, {2, 1}, {2, 0}};
  const Case cases[] = {
      {"right, five cells away with a wall after the second cell",
       {{{2, 9}, {4, 9}}, {{5, 9}, {9, 9}}}, {}, {7, 9}, {4, 9}, {{3, 9}, {4, 9}}},
      {"left to the tapped cell", {{{0, 9}, {9, 9}}}, {}, {0, 9}, {0, 9}, {{1, 9}, {0, 9}}},
      {"up to a wall", {{{2, 9}, {2, 6}}}, {}, {2, 2}, {2, 6}, {{2, 8}, {2, 7}, {2, 6}}},
      {"down to a wall", {{{2, 9}, {2, 3}}, {{2, 3}, {5, 3}}, {{5, 3}, {5, 6}}},
       {{2, 8}, {2, 7}, {2, 6}, {2, 5}, {2, 4}, {2, 3}, {3, 3}, {4, 3}, {5, 3}}, {5, 8}, {5, 6},
       {{5, 4}, {5, 5}, {5, 6}}},
      {"through the entrance before any restart, which marks it", {{{0, 9}, {4, 9}}},
       {{3, 9}}, {0, 9}, {0, 9}, {{2, 9}, {1, 9}, {0, 9}}},
      {"not past the entrance after a restart, which made it trail", {{{0, 9}, {4, 9}}},
       {{2, 9}, {3, 9}}, {0, 9}, {3, 9}, {}},
      {"not into the trail, even through an open side",
       {{{2, 9}, {2, 7}}, {{2, 7}, {4, 7}}, {{4, 7}, {4, 8}}, {{4, 8}, {1, 8}}},
       {{2, 8}, {2, 7}, {3, 7}, {4, 7}, {4, 8}, {3, 8}}, {0, 8}, {3, 8}, {}},
      {"along the top row onto the exit and no further", {{{2, 9}, {2, 0}}, {{2, 0}, {9, 0}}},
       upColumnTwo, {9, 0}, {7, 0}, {{3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}}},
      {"not on from the exit", {{{7, 0}, {9, 0}}, {{7, 0}, {7, 1}}}, {{7, 1}, {7, 0}}, {9, 0},
       {7, 0}, {}},
      {"not at all to a cell in neither the row nor the column",
       {{{0, 9}, {9, 9}}, {{5, 9}, {5, 0}}}, {}, {5, 5}, {2, 9}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Grid(kSize);
    for (const auto& [a, b] : c.corridors) Open(a, b);
    Trail(c.trail);
    scene_.Paint();
    Cells expected = TrailCells();
    expected.insert(c.added.begin(), c.added.end());

    Tap(c.tap);

    ExpectPlayer(c.player.x, c.player.y);
    EXPECT_EQ(TrailCells(), expected);
    EXPECT_TRUE(TakeInvalidation());
    EXPECT_TRUE(PictureIsUpToDate());
    EXPECT_TRUE(maze_test::OutsideHolds(kSize, kSize));
  }
}

// A tap on a trail cell walks the trail back to it, over any distance.
TEST_F(NavigationTest, TapOnTheTrailCutsItBackToTheTappedCell) {
  struct Case {
    const char* what;
    std::vector<std::pair<GridPos, GridPos>> corridors;
    std::vector<GridPos> trail;
    GridPos tap;
    Cells trailAfter;
  };
  const Case cases[] = {
      {"around two corners", {{{2, 9}, {2, 5}}, {{2, 5}, {6, 5}}, {{6, 5}, {6, 8}}},
       {{2, 8}, {2, 7}, {2, 6}, {2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}, {6, 6}, {6, 7}, {6, 8}},
       {2, 7}, {{2, 8}, {2, 7}}},
      {"to the cell just behind the head", {{{2, 9}, {2, 6}}}, {{2, 8}, {2, 7}, {2, 6}}, {2, 7},
       {{2, 8}, {2, 7}}},
      // The walk passes the entrance, whose bottom side is open onto the store outside.
      {"through the entrance, marked by an earlier run", {{{0, 9}, {3, 9}}},
       {{3, 9}, {2, 9}, {1, 9}, {0, 9}}, {3, 9}, {{3, 9}}},
      // It starts on the exit, whose top side is open onto the store outside.
      {"from the exit", {{{4, 0}, {7, 0}}}, {{4, 0}, {5, 0}, {6, 0}, {7, 0}}, {4, 0}, {{4, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Grid(kSize);
    for (const auto& [a, b] : c.corridors) Open(a, b);
    Trail(c.trail);
    scene_.Paint();
    const HCURSOR cursor = scene_.Windows().Cursor();

    Tap(c.tap);

    ExpectPlayer(c.tap.x, c.tap.y);
    EXPECT_EQ(TrailCells(), c.trailAfter);
    EXPECT_TRUE(TakeInvalidation());
    EXPECT_TRUE(PictureIsUpToDate());
    EXPECT_EQ(scene_.Windows().Cursor(), cursor);
    EXPECT_TRUE(maze_test::OutsideHolds(kSize, kSize));
  }
}

TEST_F(NavigationTest, TapOnTheEntranceRestartsTheTrail) {
  Open({2, 9}, {2, 4});
  Open({2, 4}, {5, 4});
  Tap({2, 4});
  Tap({5, 4});
  scene_.Window().update.Clear();
  const MazeGrid before = maze::grid;
  const HCURSOR cursor = scene_.Windows().Cursor();

  Tap(kEntrance);

  EXPECT_EQ(TrailCells(), (Cells{{2, 9}}));
  ExpectPlayer(2, 9);
  EXPECT_EQ(paused, 0);
  EXPECT_TRUE(scene_.Window().enabled);
  EXPECT_EQ(scene_.Windows().Cursor(), cursor);
  EXPECT_TRUE(TakeInvalidation());
  EXPECT_TRUE(PictureIsUpToDate());
  for (LONG x = 0; x < kSize; ++x)
    for (LONG y = 0; y < kSize; ++y)
      EXPECT_EQ(Cell(x, y) & ~CELL_TRAIL, before.cells[x * GRID_SIDE + y] & ~CELL_TRAIL);
  EXPECT_TRUE(maze_test::OutsideHolds(kSize, kSize));
}

// A drag moves one cell at a time, only to a cell adjacent through an open side.
TEST_F(NavigationTest, DragStepsOneCellForwardOrBack) {
  struct Case {
    const char* what;
    std::vector<std::pair<GridPos, GridPos>> corridors;
    std::vector<GridPos> trail;
    GridPos drag;
    GridPos player;
    Cells trailAfter;
  };
  const Case cases[] = {
      {"forward from the entrance", {{{2, 9}, {2, 5}}}, {}, {2, 8}, {2, 8}, {{2, 8}}},
      {"forward to the right", {{{2, 9}, {2, 8}}, {{2, 8}, {3, 8}}}, {{2, 8}}, {3, 8}, {3, 8},
       {{2, 8}, {3, 8}}},
      {"back onto the trail", {{{2, 9}, {2, 6}}}, {{2, 8}, {2, 7}, {2, 6}}, {2, 7}, {2, 7},
       {{2, 8}, {2, 7}}},
      {"not through a wall", {{{2, 9}, {2, 8}}}, {{2, 8}}, {3, 8}, {2, 8}, {{2, 8}}},
      {"not over a skipped cell", {{{2, 9}, {2, 5}}}, {{2, 8}}, {2, 6}, {2, 8}, {{2, 8}}},
      {"not diagonally", {{{2, 9}, {2, 8}}, {{2, 8}, {3, 8}}, {{3, 8}, {3, 7}}}, {{2, 8}},
       {3, 7}, {2, 8}, {{2, 8}}},
      {"on from the exit, which a drag does not test", {{{7, 1}, {7, 0}}, {{7, 0}, {8, 0}}},
       {{7, 1}, {7, 0}}, {8, 0}, {8, 0}, {{7, 1}, {7, 0}, {8, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Grid(kSize);
    for (const auto& [a, b] : c.corridors) Open(a, b);
    Trail(c.trail);
    scene_.Paint();

    Drag(c.drag);

    ExpectPlayer(c.player.x, c.player.y);
    EXPECT_EQ(TrailCells(), c.trailAfter);
    EXPECT_TRUE(TakeInvalidation());
    EXPECT_TRUE(PictureIsUpToDate());
  }
}

// Strokes that do nothing at all, not even an invalidation.
TEST_F(NavigationTest, IgnoredStrokesInvalidateNothing) {
  struct Case {
    const char* what;
    std::vector<GridPos> trail;
    zorvat::Stroke::Kind kind;
    POINT point;
  };
  using K = zorvat::Stroke::Kind;
  const POINT entrance = At(2, 9), head = At(2, 8);
  const Case cases[] = {
      {"a tap in the player's own cell", {{2, 8}}, K::Tap, head},
      {"a drag in the player's own cell", {{2, 8}}, K::Drag, head},
      {"a tap on the entrance while the player stands on it", {}, K::Tap, entrance},
      {"a drag from the first cell back onto the entrance", {{2, 8}}, K::Drag, entrance},
      {"a tap left of the square", {}, K::Tap, {5, 150}},
      {"a drag right of the square", {}, K::Drag, {235, 150}},
      {"a tap above the square", {}, K::Tap, {120, 33}},
      {"a drag below the square, under the entrance", {}, K::Drag, {entrance.x, 263}},
      {"a tap on the right side line", {}, K::Tap, {234, entrance.y}},
      {"a drag on the bottom side line, under the entrance", {}, K::Drag, {entrance.x, 262}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Grid(kSize);
    Open({0, 9}, {9, 9});
    Open({2, 9}, {2, 0});
    Trail(c.trail);
    const GridPos player = maze::player;
    const Cells trail = TrailCells();

    scene_.Apply({c.kind, c.point.x, c.point.y});

    EXPECT_TRUE(NothingInvalidated());
    ExpectPlayer(player.x, player.y);
    EXPECT_EQ(TrailCells(), trail);
  }
}

// The hit test on the square (6, 34)-(234, 262), 228 pixels wide, at its boundaries: the cell
// a point falls in, or none. Each point is tapped twice, from the far end of its cell's row and
// from the far end of its cell's column, both opened: a point taken brings the player onto its
// cell, an ignored one moves nothing and invalidates nothing.
TEST_F(NavigationTest, HitTestAtTheBoundaries) {
  struct Case {
    std::string what;
    LONG columns;
    POINT point;
    GridPos cell;  // the cell it falls in, or borders when it is ignored
    bool taken;
  };
  // A coordinate given as kMiddle is the middle of the cell's column or row.
  constexpr LONG kMiddle = -1;
  std::vector<Case> cases = {
      {"the left side line", 10, {6, kMiddle}, {0, 5}, true},
      {"the top side line", 10, {kMiddle, 34}, {3, 0}, true},
      // 190 pixels in, exactly 15 cells of 12.67: the reciprocal's product falls short of 15.
      {"18 columns, x 196", 18, {196, kMiddle}, {14, 5}, true},
      {"14 columns, the line between columns 6 and 7", 14, {6 + 114, kMiddle}, {6, 4}, true},
      {"14 columns, the line between rows 6 and 7", 14, {kMiddle, 34 + 114}, {4, 6}, true},
  };
  // The right and bottom side lines fall in column (row) cols, except with 14 columns.
  for (LONG size = 10; size <= 25; ++size) {
    const std::string n = std::to_string(size) + " columns, ";
    const bool taken = size == 14;
    const LONG last = taken ? 13 : size - 1;
    cases.push_back({n + "the right side line", size, {234, kMiddle}, {last, 4}, taken});
    cases.push_back({n + "the bottom side line", size, {kMiddle, 262}, {4, last}, taken});
  }
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool alongTheRow : {true, false}) {
      SCOPED_TRACE(alongTheRow ? "from along the row" : "from along the column");
      Grid(c.columns);
      const LONG far = c.columns - 1;
      const POINT point{c.point.x != kMiddle ? c.point.x : At(c.cell.x, 0).x,
                        c.point.y != kMiddle ? c.point.y : At(0, c.cell.y).y};
      Open({0, c.cell.y}, {far, c.cell.y});
      Open({c.cell.x, 0}, {c.cell.x, far});
      maze::player = alongTheRow ? GridPos{c.cell.x == 0 ? far : 0, c.cell.y}
                                 : GridPos{c.cell.x, c.cell.y == 0 ? far : 0};
      const GridPos from = maze::player;

      TapAt(point);

      if (c.taken) {
        ExpectPlayer(c.cell.x, c.cell.y);
        EXPECT_TRUE(TakeInvalidation());
      } else {
        ExpectPlayer(from.x, from.y);
        EXPECT_TRUE(NothingInvalidated());
      }
    }
  }
}

// Any point a stylus message can carry, 0 to 65535 in both coordinates, is safe: the grid
// outside the area, the walls and the marks stay as they were, and the player stays inside.
TEST_F(NavigationTest, AnyPointOfTheSixteenBitRangeIsSafe) {
  scene_.MakeSnake(kSize);
  ASSERT_TRUE(maze_test::IsPerfectMaze());
  maze_test::FillOutside(kSize, kSize);
  scene_.Paint();
  const MazeGrid before = maze::grid;
  std::vector<POINT> points;
  for (LONG v = 0; v <= 65535; ++v) {
    points.push_back({v, 150});
    points.push_back({120, v});
    points.push_back({v, v});
  }
  for (LONG x = 0; x <= 65535; x += 257)
    for (LONG y = 0; y <= 65535; y += 257) points.push_back({x, y});
  points.push_back({65535, 65535});

  for (const POINT& p : points) {
    for (zorvat::Stroke::Kind kind : {zorvat::Stroke::Kind::Tap, zorvat::Stroke::Kind::Drag}) {
      scene_.Apply({kind, p.x, p.y});
      const bool inside = p.x >= 6 && p.x <= 234 && p.y >= 34 && p.y <= 262;
      if (!inside) {
        ASSERT_TRUE(NothingInvalidated()) << p.x << ", " << p.y;
      }
      scene_.Window().update.Clear();
      ASSERT_TRUE(maze::player.x >= 0 && maze::player.x < kSize && maze::player.y >= 0 &&
                  maze::player.y < kSize);
    }
  }
  EXPECT_TRUE(maze_test::OutsideHolds(kSize, kSize));
  for (LONG x = 0; x < kSize; ++x)
    for (LONG y = 0; y < kSize; ++y)
      EXPECT_EQ(Cell(x, y) & ~CELL_TRAIL, before.cells[x * GRID_SIDE + y] & ~CELL_TRAIL);
}

}  // namespace
