// zorvat-icons: the program's icon (resource 101) as PNG files for the desktop, at the usual
// sizes, each enlarged by a whole number from the icon's own image that fits it best.
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "device/device.h"
#include "device/headless/headless_backend.h"
#include "device/png.h"
#include "resource/module_table.h"
#include "resource/program_module.h"
#include "resources/resource.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: zorvat-icons OUTDIR NAME\n"
               "  writes OUTDIR/<N>x<N>/apps/NAME.png for N = 16, 32, 48, 64, 128, 256\n",
               stderr);
    return 2;
  }
  ce::Device device(std::make_unique<ce::HeadlessBackend>());
  HINSTANCE instance = ce::resource::RegisterProgramModule();
  HICON handle = device.Modules().LoadIcon(instance, ce::resource::ResourceName(IDI_EMBLEM));
  const ce::resource::Icon* icon = device.Modules().FindIcon(handle);
  if (icon == nullptr) {
    std::fputs("zorvat-icons: the program has no icon 101\n", stderr);
    return 1;
  }
  for (int size : {16, 32, 48, 64, 128, 256}) {
    // The largest image whose width divides the size, so that every pixel stays square.
    const ce::resource::DibImage* best = nullptr;
    for (const ce::resource::DibImage& image : icon->Images())
      if (image.width == image.height && size % image.width == 0 &&
          (best == nullptr || image.width > best->width))
        best = &image;
    if (best == nullptr) {
      std::fprintf(stderr, "zorvat-icons: no image of the icon fits %d pixels\n", size);
      return 1;
    }
    std::filesystem::path dir = std::filesystem::path(argv[1]) /
                                (std::to_string(size) + "x" + std::to_string(size)) / "apps";
    std::filesystem::create_directories(dir);
    std::string path = (dir / (std::string(argv[2]) + ".png")).string();
    if (!ce::WritePngWithAlpha(path, best->width, best->height, best->pixels.data(),
                               size / best->width)) {
      std::fprintf(stderr, "zorvat-icons: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
