// zorvat-icons: the program's icon (resource 101) as PNG files, each enlarged by a whole number
// from the icon's own image that fits it best: the desktop's set, or one file of a given size
// (the web app's icons), plain, or opaque on the navigation bar's blue for launchers and home
// screens.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "device/device.h"
#include "device/headless/headless_backend.h"
#include "device/png.h"
#include "resource/module_table.h"
#include "resource/program_module.h"
#include "resources/resource.h"
#include "shell/nav_bar.h"

namespace {

constexpr const char* kUsage =
    "usage: zorvat-icons OUTDIR NAME\n"
    "         writes OUTDIR/<N>x<N>/apps/NAME.png for N = 16, 32, 48, 64, 128, 256\n"
    "       zorvat-icons --png SIZE FILE\n"
    "         writes the icon at SIZE x SIZE pixels to FILE\n"
    "       zorvat-icons --maskable SIZE FILE\n"
    "         the same, opaque: the icon within the middle 80% of a square of the navigation\n"
    "         bar's blue, for launchers that cut icons to their own shape\n"
    "       zorvat-icons --touch SIZE FILE\n"
    "         the same, the icon as large as it fits, for a phone's home screen, which rounds\n"
    "         the corners of the square and shows no transparency\n";

using ce::resource::DibImage;

bool Written(bool written, const std::string& path) {
  if (!written) std::fprintf(stderr, "zorvat-icons: cannot write %s\n", path.c_str());
  return written;
}

// The largest square image whose width divides the size, so that every pixel stays square.
bool WritePlain(const ce::resource::Icon& icon, int size, const std::string& path) {
  const DibImage* best = nullptr;
  for (const DibImage& image : icon.Images())
    if (image.width == image.height && size % image.width == 0 &&
        (best == nullptr || image.width > best->width))
      best = &image;
  if (best == nullptr) {
    std::fprintf(stderr, "zorvat-icons: no image of the icon fits %d pixels\n", size);
    return false;
  }
  return Written(ce::WritePngWithAlpha(path, best->width, best->height, best->pixels.data(),
                                       size / best->width),
                 path);
}

// An opaque square of the navigation bar's blue with the round emblem in its middle, enlarged by
// the largest whole number that keeps it within `fifths` fifths of the side. Launchers cut a
// maskable icon to a circle, a rounded square or a drop, each of which keeps at least the
// middle circle four fifths across; a phone's home screen rounds the corners of the whole
// square, which the round emblem stays clear of.
bool WriteOnBlue(const ce::resource::Icon& icon, int size, int fifths, const std::string& path) {
  const DibImage* best = nullptr;
  for (const DibImage& image : icon.Images())
    if (image.width == image.height && image.width * 5 <= size * fifths &&
        (best == nullptr || image.width > best->width))
      best = &image;
  if (best == nullptr) {
    std::fprintf(stderr, "zorvat-icons: no image of the icon fits %d pixels\n", size);
    return false;
  }
  const int scale = size * fifths / 5 / best->width;
  const int offset = (size - best->width * scale) / 2;
  const COLORREF blue = ce::shell::NavBarShade(0);
  const uint32_t back[3] = {GetRValue(blue), GetGValue(blue), GetBValue(blue)};
  std::vector<uint32_t> pixels(static_cast<size_t>(size) * size,
                               0xFF000000u | back[0] << 16 | back[1] << 8 | back[2]);
  for (int y = 0; y < best->height * scale; ++y)
    for (int x = 0; x < best->width * scale; ++x) {
      const uint32_t p = best->pixels[static_cast<size_t>(y / scale) * best->width + x / scale];
      const uint32_t alpha = p >> 24;
      uint32_t out = 0xFF000000u;
      for (int c = 0; c < 3; ++c) {
        const uint32_t front = p >> (16 - 8 * c) & 0xFF;
        out |= (front * alpha + back[c] * (255 - alpha) + 127) / 255 << (16 - 8 * c);
      }
      pixels[static_cast<size_t>(offset + y) * size + offset + x] = out;
    }
  return Written(ce::WritePngWithAlpha(path, size, size, pixels.data()), path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fputs(kUsage, stderr);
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

  if (argc == 4) {
    const std::string mode = argv[1];
    char* end = nullptr;
    const long size = std::strtol(argv[2], &end, 10);
    if ((mode != "--png" && mode != "--maskable" && mode != "--touch") || *end != '\0' ||
        size < 1 || size > 4096) {
      std::fputs(kUsage, stderr);
      return 2;
    }
    const std::string path = argv[3];
    const int side = static_cast<int>(size);
    const bool written = mode == "--png"        ? WritePlain(*icon, side, path)
                         : mode == "--maskable" ? WriteOnBlue(*icon, side, 4, path)
                                                : WriteOnBlue(*icon, side, 5, path);
    return written ? 0 : 1;
  }

  for (int size : {16, 32, 48, 64, 128, 256}) {
    std::filesystem::path dir = std::filesystem::path(argv[1]) /
                                (std::to_string(size) + "x" + std::to_string(size)) / "apps";
    std::filesystem::create_directories(dir);
    std::string path = (dir / (std::string(argv[2]) + ".png")).string();
    if (!WritePlain(*icon, size, path)) return 1;
  }
  return 0;
}
