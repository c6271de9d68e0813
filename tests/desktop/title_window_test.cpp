// The title screen in a real desktop window.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <sstream>

#include "device/device.h"
#include "device/headless/headless_backend.h"
#include "gdi/inspect.h"
#include "resource/program_module.h"
#include "resources/resource.h"
#include "x_session.h"

namespace {

class Desktop : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("zorvat-desktop-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    if (!session_.Ok()) GTEST_SKIP() << "Xvfb could not start";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Whether a bitmap of the program's shows at (x, y) of a captured screen, key pixels aside.
  static bool Shows(const ce::gdi::Surface& screen, int id, int x, int y) {
    ce::Device device(std::make_unique<ce::HeadlessBackend>());
    HBITMAP b = LoadBitmapW(ce::resource::RegisterProgramModule(), MAKEINTRESOURCEW(id));
    auto pixels = ce::gdi::CopyPixels(b);
    DeleteObject(b);
    for (int by = 0; by < pixels->height; ++by)
      for (int bx = 0; bx < pixels->width; ++bx) {
        uint32_t want = pixels->At(bx, by);
        if (want != 0x00FF00FF && screen.At(x + bx, y + by) != want) return false;
      }
    return true;
  }

  std::filesystem::path dir_;
  XSession session_;
};

TEST_F(Desktop, TheTitleScreenAppearsTakesTheStylusAndClosingSavesTheSettings) {
  std::filesystem::path hive = dir_ / "registry.reg";
  // Values of another type, which the save at the end writes back as numbers.
  std::ofstream(hive) << "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\VORKAL\\Zorvat]\n"
                         "\"EnableSound\"=hex:01,00,00,00\n\"Size\"=hex:11,00,00,00\n"
                         "\"TimerMode\"=hex:00,00,00,00\n\"TimerLimit\"=hex:00,00,00,00\n";
  ASSERT_TRUE(session_.Launch({"ZORVAT_HIVE=" + hive.string(),
                               "ZORVAT_RUNTIME_DIR=" + (dir_ / "run").string(),
                               "HOME=" + dir_.string()}));
  ce::gdi::Surface title = session_.Capture();
  EXPECT_TRUE(Shows(title, IDB_LOGO, 6, 26 + 8));
  EXPECT_TRUE(Shows(title, IDB_OPTIONS_BUTTON, 0, 320 - 26 + 3));
  EXPECT_TRUE(Shows(title, IDB_ABOUT_BUTTON, 69, 320 - 26 + 3));

  // About: its screen covers the title until the navigation bar's "ok".
  session_.Click(100, 320 - 13);
  EXPECT_FALSE(Shows(session_.Capture(), IDB_LOGO, 6, 26 + 8));
  session_.Click(225, 13);
  ce::gdi::Surface after = session_.Capture();
  EXPECT_TRUE(Shows(after, IDB_LOGO, 6, 26 + 8));
  EXPECT_TRUE(Shows(after, IDB_ABOUT_BUTTON, 69, 320 - 26 + 3));
  // Options: a tab switch changes the page; "ok" goes back.
  session_.Click(30, 320 - 13);
  ce::gdi::Surface general = session_.Capture();
  EXPECT_FALSE(Shows(general, IDB_LOGO, 6, 26 + 8));
  session_.Click(80, 310);  // the Maze Size tab
  EXPECT_NE(session_.Capture().pixels, general.pixels);
  session_.Click(225, 13);
  EXPECT_TRUE(Shows(session_.Capture(), IDB_LOGO, 6, 26 + 8));

  std::optional<int> status = session_.CloseAndWait();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, 0);
  std::stringstream saved;
  saved << std::ifstream(hive).rdbuf();
  EXPECT_NE(saved.str().find("\"Size\"=dword:00000011"), std::string::npos) << saved.str();
}

// The screen point at the centre of a cell of a 10 x 10 maze.
std::pair<int, int> Cell(int column, int row) {
  float size = 228.0f / 10.0f;
  return {6 + static_cast<int>((column + 0.5f) * size), 26 + 34 + static_cast<int>((row + 0.5f) * size)};
}

TEST_F(Desktop, AWholeGameStartsMovesAndReturnsToTheTitle) {
  ASSERT_TRUE(session_.Launch({"ZORVAT_HIVE=" + (dir_ / "registry.reg").string(),
                               "ZORVAT_RUNTIME_DIR=" + (dir_ / "run").string(),
                               "HOME=" + dir_.string()}));
  session_.Click(120, 150);
  ce::gdi::Surface maze = session_.Capture();
  ASSERT_FALSE(Shows(maze, IDB_LOGO, 6, 26 + 8));
  // The entrance is the green square in the bottom row.
  int entrance = -1;
  for (int column = 0; column < 10 && entrance < 0; ++column) {
    auto [x, y] = Cell(column, 9);
    if (maze.At(x, y) == 0x008000) entrance = column;
  }
  ASSERT_GE(entrance, 0);
  // A cell of a perfect maze opens to some neighbour: up its column, or along the bottom row.
  session_.Drag({Cell(entrance, 9), Cell(entrance, 8)});
  auto [top, topY] = Cell(entrance, 0);
  session_.Click(top, topY);
  auto [left, leftY] = Cell(0, 9);
  session_.Click(left, leftY);
  auto [right, rightY] = Cell(9, 9);
  session_.Click(right, rightY);
  ce::gdi::Surface moved = session_.Capture();
  EXPECT_NE(moved.pixels, maze.pixels) << "the trail did not move";

  // Return asks first; its OK sits at the left of the box's two buttons.
  session_.Click(20, 320 - 13);
  session_.Click(126, 203);
  EXPECT_TRUE(Shows(session_.Capture(), IDB_LOGO, 6, 26 + 8));
  EXPECT_EQ(session_.CloseAndWait(), std::optional<int>(0));
}

}  // namespace
