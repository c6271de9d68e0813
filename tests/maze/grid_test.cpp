// The grid's set-up and its cell layout.
#include "maze/grid.h"

#include <gtest/gtest.h>

#include "maze_checks.h"
#include "maze_scene.h"

namespace {

using maze_test::Cell;

TEST(ResetGrid, SetsWallsAndEdgesByPositionInTheStore) {
  struct Case {
    LONG cols, rows, x, y;
    int index;  // where the cell stands in the store
    WORD value;
  };
  const Case cases[] = {
      {25, 25, 0, 0, 0, 0x009F},
      {25, 25, 24, 0, 1200, 0x005F},
      {25, 25, 0, 24, 24, 0x00AF},
      {25, 25, 24, 24, 1224, 0x006F},
      {25, 25, 12, 0, 600, 0x001F},
      {25, 25, 12, 24, 624, 0x002F},
      {25, 25, 24, 12, 1212, 0x004F},
      {25, 25, 0, 12, 12, 0x008F},
      {25, 25, 12, 12, 612, 0x000F},
      {25, 25, 3, 7, 157, 0x000F},
      // Stride 50 whatever the size: (3, 7) is the bottom right corner of a 4 x 8 area.
      {4, 8, 3, 7, 157, 0x006F},
      {10, 10, 9, 0, 450, 0x005F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.cols << " x " << c.rows << " cell (" << c.x << ", " << c.y << ")");
    maze_test::FillOutside(0, 0, 0);
    ResetGrid(c.cols, c.rows);
    EXPECT_EQ(maze::grid.cols, c.cols);
    EXPECT_EQ(maze::grid.rows, c.rows);
    EXPECT_EQ(&Cell(c.x, c.y), &maze::grid.cells[c.index]);
    EXPECT_EQ(maze::grid.cells[c.index], c.value);
  }
}

TEST(ResetGrid, LeavesTheStoreOutsideTheAreaAndThePositionsAsTheyWere) {
  zorvat::MazeDevice device;
  device.Generate(25, 1234);
  for (LONG x = 0; x < 25; ++x)
    for (LONG y = 0; y < 25; ++y) Cell(x, y) |= CELL_TRAIL;
  maze_test::FillOutside(25, 25);
  const MazeGrid before = maze::grid;
  const GridPos player = maze::player, start = maze::start, exitCell = maze::exit;

  ResetGrid(10, 10);

  for (LONG x = 0; x < GRID_SIDE; ++x)
    for (LONG y = 0; y < GRID_SIDE; ++y) {
      SCOPED_TRACE(testing::Message() << "cell (" << x << ", " << y << ")");
      if (x >= 10 || y >= 10)
        EXPECT_EQ(Cell(x, y), before.cells[x * GRID_SIDE + y]);
      else
        EXPECT_EQ(Cell(x, y) & ~0xFF, 0) << "a mark of the old maze is left in the area";
    }
  EXPECT_EQ(Cell(0, 9), 0x00AF);
  EXPECT_EQ(Cell(9, 9), 0x006F);
  EXPECT_EQ(Cell(5, 5), 0x000F);
  EXPECT_TRUE(player.x == maze::player.x && player.y == maze::player.y);
  EXPECT_TRUE(start.x == maze::start.x && start.y == maze::start.y);
  EXPECT_TRUE(exitCell.x == maze::exit.x && exitCell.y == maze::exit.y);
}

}  // namespace
