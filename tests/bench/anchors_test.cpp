// The limits of the benchmarks against the game: the same maze from the same seed, the same
// picture of the same maze.
#include "anchors.h"

#include <gtest/gtest.h>

#include <vector>

#include "gdi/inspect.h"
#include "maze/grid.h"
#include "maze/maze_window.h"
#include "maze/render.h"
#include "maze_scene.h"

namespace {

using zorvat::anchors::CarvedMaze;

WORD& GridCell(GridPos p) { return maze::grid.cells[p.x * GRID_SIDE + p.y]; }

TEST(CarveMaze, CarvesTheMazeOfGenerateMaze) {
  zorvat::MazeDevice device;
  for (int size : {1, 2, 10, 17, 25, 50}) {
    for (uint32_t seed : {0u, 1u, 1234u, 0x80000000u, 0xFFFFFFFFu, 2654435761u}) {
      SCOPED_TRACE(testing::Message() << size << " x " << size << ", seed " << seed);
      device.Generate(size, seed);
      const CarvedMaze carved = zorvat::anchors::CarveMaze(size, seed);
      EXPECT_EQ(carved.startX, maze::start.x);
      EXPECT_EQ(carved.exitX, maze::exit.x);
      for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y)
          ASSERT_EQ(carved.Cell(x, y), maze::grid.cells[x * GRID_SIDE + y])
              << "cell (" << x << ", " << y << ")";
    }
  }
}

// The maze window's picture after PaintMaze beside the limit's, both over the background.
struct Pictures {
  std::vector<uint32_t> game;
  std::vector<uint32_t> limit;
};

Pictures PaintBoth(zorvat::MazeScene& scene) {
  scene.Clear();
  PaintMaze();
  Pictures out;
  out.game.resize(static_cast<size_t>(scene.Width()) * scene.Height());
  for (int y = 0; y < scene.Height(); ++y)
    for (int x = 0; x < scene.Width(); ++x)
      out.game[static_cast<size_t>(y) * scene.Width() + x] = *ce::gdi::PixelAt(scene.Buffer(), x, y);
  scene.Clear();
  out.limit.assign(out.game.size(), *ce::gdi::PixelAt(scene.Buffer(), 0, 0));
  zorvat::anchors::PaintMazePicture(
      zorvat::anchors::MazeView{&maze::grid, mazeSquare, maze::start, maze::exit},
      zorvat::anchors::Picture{out.limit, scene.Width()});
  return out;
}

void ExpectSamePictures(const Pictures& p, int width) {
  ASSERT_EQ(p.game.size(), p.limit.size());
  for (size_t i = 0; i < p.game.size(); ++i)
    ASSERT_EQ(p.limit[i], p.game[i]) << "pixel (" << i % width << ", " << i / width << ")";
}

TEST(PaintMazePicture, PaintsThePictureOfPaintMaze) {
  struct Case {
    const char* what;
    int width, height;
    int size;
    bool snake;   // else a generated maze
    int trail;    // trail cells along the snake, from the entrance; for a maze, every cell
  };
  const Case cases[] = {
      {"a fresh 25 x 25 maze", 240, 268, 25, false, 0},
      {"a 10 x 10 maze with every cell on the trail", 240, 268, 10, false, 1},
      {"a 23 x 23 maze, whose last column ends inside the square", 240, 268, 23, false, 1},
      {"a 50 x 50 maze with every cell on the trail", 240, 268, 50, false, 1},
      {"a 25 x 25 snake with its trail to the exit", 240, 268, 25, true, 625},
      {"a 14 x 14 snake with half a trail", 240, 268, 14, true, 98},
      {"a 19 x 19 snake in a larger window", 300, 340, 19, true, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zorvat::MazeScene scene(c.width, c.height);
    if (c.snake) {
      scene.MakeSnake(c.size);
      for (int i = 0; i < c.trail; ++i) GridCell(zorvat::SnakeCell(c.size, i)) |= CELL_TRAIL;
    } else {
      scene.Generate(c.size, 77u + static_cast<DWORD>(c.size));
      if (c.trail)
        for (int x = 0; x < c.size; ++x)
          for (int y = 0; y < c.size; ++y) GridCell(GridPos{x, y}) |= CELL_TRAIL;
    }
    ExpectSamePictures(PaintBoth(scene), c.width);
  }
}

}  // namespace
