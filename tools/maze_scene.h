// The maze as a new game sets it up, without the rest of the program: a running headless
// device, the maze window's record with its off-screen picture and mazeSquare, and a maze
// generated from a given tick count. The picture tool, the benchmarks and the tests share it.
#pragma once

#include <windows.h>

#include <memory>
#include <span>

#include "device/device.h"
#include "device/headless/headless_backend.h"
#include "maze/grid.h"
#include "runtime/crt.h"
#include "user/window_manager.h"

namespace zorvat {

// The maze window's size in the main window's client area of 240 x 294 above the 26-pixel bar.
inline constexpr int kMazeWindowWidth = 240;
inline constexpr int kMazeWindowHeight = 268;

// Where the maze window tiles its metal plate, the scene fills the picture with this grey.
inline constexpr COLORREF kBackgroundColor = 0x00808080;

// A stylus message on the maze window with the button held: a press is a tap, a move a drag.
struct Stroke {
  enum class Kind { Tap, Drag };
  Kind kind;
  int x;  // maze window client pixels
  int y;
};

// The i-th cell along the snake of MakeSnake, 0 being the entrance.
GridPos SnakeCell(int size, int i);

// A running headless device: enough for the grid and the generator, which need only its clock
// and its runtime.
class MazeDevice {
 public:
  MazeDevice();
  ~MazeDevice();
  MazeDevice(const MazeDevice&) = delete;
  MazeDevice& operator=(const MazeDevice&) = delete;

  // Sets up and carves a size x size maze as the maze window's creation does, with seed as the
  // tick count that GenerateMaze hands to srand.
  void Generate(int size, DWORD seed);
  // Sets up a size x size maze that is one path, the snake: the bottom row from the entrance
  // at its left end to the right, up, the next row back to the left, up, and so on to the
  // exit at the end of the top row. No cell carries the trail; the player is on the entrance.
  static void MakeSnake(int size);

  ce::HeadlessBackend& Clock() { return *clock_; }
  ce::runtime::Crt& Crt() { return device_->Crt(); }
  ce::user::WindowManager& Windows() { return device_->Windows(); }

 private:
  ce::HeadlessBackend* clock_;
  std::unique_ptr<ce::Device> device_;
};

// The maze window as the navigation and the renderer see it: a window record of width x height
// in mazeWindow, a picture of that size selected into mazeBuffer, filled with the background
// colour, and mazeSquare = (6, height - width + 6, width - 6, height - 6).
class MazeScene : public MazeDevice {
 public:
  explicit MazeScene(int width = kMazeWindowWidth, int height = kMazeWindowHeight);
  ~MazeScene();

  // Fills the whole picture with the background colour.
  void Clear();
  // Paints the whole maze into the picture, as the maze window does when a game starts.
  void Paint();
  // Hands a stroke to the navigation as the maze window's procedure does: the low and the
  // high 16 bits of the message's point, unsigned.
  void Apply(const Stroke& stroke);
  void Apply(std::span<const Stroke> strokes);

  // A pixel of the picture, as a colour.
  COLORREF Pixel(int x, int y) const;

  ce::user::Window& Window() { return *window_; }
  const ce::user::Window& Window() const { return *window_; }
  HDC Buffer() const { return buffer_; }
  HBITMAP Bitmap() const { return bitmap_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  int width_;
  int height_;
  ce::user::Window* window_ = nullptr;
  HDC buffer_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ oldBitmap_ = nullptr;
};

}  // namespace zorvat
