#include "maze_scene.h"

#include <cstdio>
#include <cstdlib>

#include "app/app.h"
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
  ce::user::WindowSpec spec;
  spec.className = L"MAZEWND";
  spec.rect = RECT{0, 0, width, height};
  window_ = Windows().Create(spec);
  if (window_ == nullptr) Fail("cannot make the maze window's record");

  buffer_ = CreateCompatibleDC(nullptr);
  bitmap_ = CreateCompatibleBitmap(buffer_, width, height);
  if (buffer_ == nullptr || bitmap_ == nullptr) Fail("cannot make the off-screen picture");
  oldBitmap_ = SelectObject(buffer_, bitmap_);

  HBRUSH background = CreateSolidBrush(kBackgroundColor);
  RECT all{0, 0, width, height};
  FillRect(buffer_, &all, background);
  DeleteObject(background);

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

void MazeScene::Paint() { PaintMaze(); }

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
