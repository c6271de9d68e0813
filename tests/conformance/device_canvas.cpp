// The drawing and text programs on our device: the headless device, the game's resources as the
// program's module, and memory bitmaps read back through the device's own inspection.
#include <windows.h>

#include <memory>

#include "device/device.h"
#include "device/headless/headless_backend.h"
#include "gdi/inspect.h"
#include "resource/program_module.h"
#include "tests/conformance/canvas.h"

HBITMAP NewCanvasBitmap(int width, int height) {
  // Every bitmap of the device is one of 32-bit pixels.
  HDC memory = CreateCompatibleDC(NULL);
  HBITMAP bitmap = CreateCompatibleBitmap(memory, width, height);
  DeleteDC(memory);
  return bitmap;
}

std::vector<uint32_t> ReadCanvasBitmap(HBITMAP bitmap, int width, int height) {
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  if (auto surface = ce::gdi::CopyPixels(bitmap)) {
    for (int y = 0; y < height && y < surface->height; ++y)
      for (int x = 0; x < width && x < surface->width; ++x)
        pixels[static_cast<size_t>(y) * width + x] = surface->At(x, y) & 0xFFFFFF;
  }
  return pixels;
}

static HINSTANCE programInstance = NULL;
HINSTANCE ProgramInstance() { return programInstance; }

int main(int argc, char** argv) {
  ce::Device device{std::make_unique<ce::HeadlessBackend>()};
  programInstance = ce::resource::RegisterProgramModule();
  if (programInstance == NULL) return 1;
  return RunProgram(argc, argv);
}
