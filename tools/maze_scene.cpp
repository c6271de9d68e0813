#include "maze_scene.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "app/app.h"
#include "gdi/color.h"
#include "gdi/inspect.h"
#include "maze/maze_window.h"
#include "maze/navigation.h"
#include "maze/render.h"

namespace zorvat {

namespace {
[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "maze scene: %s\n", what);
  std::abort();
}
}  // namespace

MazeScene::MazeScene(int width, int height) : width_(width), height_(height) {
  ce::user::WindowSpec request;
  request.className = L"MAZEWND";
  request.rect = RECT{0, 0, width, height};
  window_ = Windows().Create(request);
  if (window_ == nullptr) Fail("cannot make the maze window's record");

  // As the maze window makes its picture: both compatible with the window's context.
  HDC windowDC = GetDC(window_->handle);
  buffer_ = CreateCompatibleDC(windowDC);
  bitmap_ = CreateCompatibleBitmap(windowDC, width, height);
  if (buffer_ == nullptr || bitmap_ == nullptr) Fail("cannot make the off-screen picture");
  oldBitmap_ = SelectObject(buffer_, bitmap_);
  ReleaseDC(window_->handle, windowDC);

  Clear();

  mazeWindow = window_->handle;
  mazeBuffer = buffer_;
  mazeSquare = RECT{6, height - width + 6, width - 6, height - 6};
}

MazeScene::~MazeScene() {
  mazeWindow = nullptr;
  mazeBuffer = nullptr;
  SelectObject(buffer_, oldBitmap_);
  DeleteDC(buffer_);
  DeleteObject(bitmap_);
  Windows().Destroy(window_->handle);
}

void MazeScene::Clear() {
  HBRUSH background = CreateSolidBrush(kBackgroundColor);
  RECT all{0, 0, width_, height_};
  FillRect(buffer_, &all, background);
  DeleteObject(background);
}

void MazeScene::Paint() { PaintMaze(); }

COLORREF MazeScene::Pixel(int x, int y) const {
  std::optional<uint32_t> pixel = ce::gdi::PixelAt(buffer_, x, y);
  if (!pixel) Fail("a pixel outside the picture");
  return ce::gdi::ColorFromPixel(*pixel);
}

void MazeScene::Apply(const Stroke& stroke) {
  LPARAM point = MAKELONG(stroke.x, stroke.y);
  if (stroke.kind == Stroke::Kind::Tap)
    OnMazeTap(LOWORD(point), HIWORD(point));
  else
    OnMazeDrag(LOWORD(point), HIWORD(point));
}

void MazeScene::Apply(std::span<const Stroke> strokes) {
  for (const Stroke& stroke : strokes) Apply(stroke);
}

}  // namespace zorvat
