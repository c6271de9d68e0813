// Maze generation: invariants over every size and many seeds, the draws, the replay of a seed.
#include "maze/generator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "maze/grid.h"
#include "maze_checks.h"
#include "maze_scene.h"

namespace {

using maze_test::Cell;

std::vector<DWORD> Seeds() {
  std::vector<DWORD> seeds{0, 1, 2, 1234, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
  for (DWORD s = 1; seeds.size() < 60; ++s) seeds.push_back(s * 2654435761u);
  return seeds;
}

TEST(GenerateMaze, MakesAPerfectMazeOfEverySizeFromAnySeed) {
  zorvat::MazeDevice device;
  int sameColumn = 0;
  for (int size = 10; size <= 25; ++size) {
    for (DWORD seed : Seeds()) {
      SCOPED_TRACE(testing::Message() << size << " x " << size << ", seed " << seed);
      maze_test::FillOutside(size, size);
      device.Crt().ResetCounters();

      device.Generate(size, seed);

      ASSERT_TRUE(maze_test::IsPerfectMaze()) << maze_test::MazeArt();
      EXPECT_EQ(device.Crt().Seeds(), 1u);
      EXPECT_EQ(device.Crt().Draws(), static_cast<uint64_t>(size * size + 3));
      // Fresh: no trail, the player on the entrance, which is not marked as trail.
      for (LONG x = 0; x < size; ++x)
        for (LONG y = 0; y < size; ++y) ASSERT_FALSE(Cell(x, y) & CELL_TRAIL);
      EXPECT_EQ(maze::player.x, maze::start.x);
      EXPECT_EQ(maze::player.y, maze::start.y);
      ASSERT_TRUE(maze_test::OutsideHolds(size, size));
      if (maze::start.x == maze::exit.x) ++sameColumn;
    }
  }
  // The entrance and exit columns are drawn independently, so some mazes share the column.
  EXPECT_GT(sameColumn, 0);
}

TEST(GenerateMaze, ReplaysTheMazeOfATickCount) {
  zorvat::MazeDevice device;
  for (DWORD seed : {0u, 1234u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    device.Generate(25, seed);
    const MazeGrid first = maze::grid;
    const GridPos start = maze::start, exitCell = maze::exit;

    device.Generate(17, seed + 1);  // another maze in between, and its trail
    Cell(3, 16) |= CELL_TRAIL;
    device.Generate(25, seed);

    EXPECT_EQ(std::memcmp(&first, &maze::grid, sizeof first), 0);
    EXPECT_TRUE(start.x == maze::start.x && exitCell.x == maze::exit.x);

    device.Generate(25, seed + 1);
    EXPECT_NE(std::memcmp(&first, &maze::grid, sizeof first), 0) << "the seed is not used";
  }
}

// The maze that the platform's runtime generator gives for the tick count 1234, as an
// independent implementation of the walk drew it: the draws, their order and the use of each
// remainder are as on the handheld.
TEST(GenerateMaze, DrawsTheHandheldsMazeForATickCount) {
  zorvat::MazeDevice device;
  device.Generate(10, 1234);
  EXPECT_EQ(maze_test::MazeArt(),
            "+--+--+--+--+--+  +--+--+--+--+\n"
            "|               E |     |     |\n"
            "+  +--+--+--+--+  +  +--+  +  +\n"
            "|        |        |  |     |  |\n"
            "+  +--+  +  +--+--+  +  +--+  +\n"
            "|     |  |           |     |  |\n"
            "+  +--+  +--+  +--+--+  +--+  +\n"
            "|  |     |     |        |  |  |\n"
            "+  +  +--+--+--+  +--+--+  +  +\n"
            "|  |              |     |     |\n"
            "+  +--+--+--+--+--+  +--+--+--+\n"
            "|  |           |              |\n"
            "+  +--+  +--+  +--+  +--+--+  +\n"
            "|     |  |  |     |     |     |\n"
            "+--+  +  +  +--+  +--+  +  +--+\n"
            "|  |  |  |        |     |     |\n"
            "+  +  +  +  +--+--+--+--+--+  +\n"
            "|  |  |  |                 |  |\n"
            "+  +  +  +--+--+--+--+--+  +  +\n"
            "|S       |                    |\n"
            "+  +--+--+--+--+--+--+--+--+--+\n");
  EXPECT_EQ(maze::start.x, 0);
  EXPECT_EQ(maze::exit.x, 5);
}

}  // namespace
