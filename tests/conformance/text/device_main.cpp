// The text program on our device: the headless device, the game's resources as the program's
// module, and memory bitmaps read back through the device's own inspection.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "device/device.h"
#include "device/headless/headless_backend.h"
#include "gdi/inspect.h"
#include "resource/program_module.h"
#include "tests/conformance/text/program.h"

// The context serves only the creation call and the bitmap is never selected into it, so it can be
// deleted at once; the caller owns the returned bitmap.
HBITMAP NewTextBitmap(int width, int height) {
  HDC memory = CreateCompatibleDC(NULL);
  HBITMAP bitmap = CreateCompatibleBitmap(memory, width, height);
  DeleteDC(memory);
  return bitmap;
}

std::vector<uint32_t> ReadTextBitmap(HBITMAP bitmap, int width, int height) {
  // Starts zeroed, so the result has width * height entries and whatever the copied surface
  // doesn't cover, or all of it when no copy comes back, reads as black.
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  if (auto surface = ce::gdi::CopyPixels(bitmap)) {
    // Bounded by both sizes, while the index uses the requested width: at width 10, x 3 of row 2
    // lands at 23.
    for (int y = 0; y < height && y < surface->height; ++y)
      for (int x = 0; x < width && x < surface->width; ++x)
        pixels[static_cast<size_t>(y) * width + x] = surface->At(x, y) & 0xFFFFFF;
  }
  return pixels;
}

// NULL until main registers the module, which must come before RunTextCases.
static HINSTANCE programInstance = NULL;
HINSTANCE TextProgramInstance() { return programInstance; }

int main(int argc, char** argv) {
  // Seed and count come together or not at all.
  if (argc != 2 && argc != 4) {
    std::fprintf(stderr, "usage: %s <folder> [<seed> <count>]\n", argv[0]);
    return 2;
  }
  ce::Device device{std::make_unique<ce::HeadlessBackend>()};
  programInstance = ce::resource::RegisterProgramModule();
  if (programInstance == NULL) return 1;
  const unsigned seed = argc == 4 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 1;
  const int count = argc == 4 ? std::atoi(argv[3]) : 1000;
  return RunTextCases(argv[1], seed, count);
}
