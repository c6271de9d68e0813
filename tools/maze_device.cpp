#include "maze/generator.h"
#include "maze/grid.h"
#include "maze_scene.h"

namespace zorvat {

MazeDevice::MazeDevice() {
  auto backend = std::make_unique<ce::HeadlessBackend>();
  clock_ = backend.get();
  device_ = std::make_unique<ce::Device>(std::move(backend));
}

MazeDevice::~MazeDevice() = default;

void MazeDevice::Generate(int size, DWORD seed) {
  clock_->SetMilliseconds(seed);
  ResetGrid(size, size);
  GenerateMaze();
}

}  // namespace zorvat
