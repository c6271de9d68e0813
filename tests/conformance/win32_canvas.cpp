// The drawing and text programs on the platform: 32-bit top-down DIB sections, read through
// their bits, and the game's resources compiled into the program.
#include <windows.h>

#include <vector>

#include "tests/conformance/canvas.h"
#include "tests/conformance/win32_arguments.h"

// The caller owns the bitmap, which is null when creation fails. The pointer to its bits can be
// dropped here because ReadCanvasBitmap asks the bitmap for it again.
HBITMAP NewCanvasBitmap(int width, int height) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  return CreateDIBSection(NULL, &info, DIB_RGB_COLORS, &bits, NULL, 0);
}

std::vector<uint32_t> ReadCanvasBitmap(HBITMAP bitmap, int width, int height) {
  // GDI may still hold batched drawing calls; without the flush the bits could lack the last of
  // them.
  GdiFlush();
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  DIBSECTION section;
  // A bitmap that is not a DIB section fills less than the whole structure; the picture returned
  // is then all zeros.
  if (GetObjectW(bitmap, sizeof(section), &section) != sizeof(section)) return pixels;
  const auto* bits = static_cast<const unsigned char*>(section.dsBm.bmBits);
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(bits + y * section.dsBm.bmWidthBytes);
    // The top byte of a 32-bit BI_RGB pixel carries no colour, so whatever it holds is cleared.
    for (int x = 0; x < width; ++x) pixels[static_cast<size_t>(y) * width + x] = row[x] & 0xFFFFFF;
  }
  return pixels;
}

HINSTANCE ProgramInstance() { return GetModuleHandleW(NULL); }

int wmain(int argc, wchar_t** argv) {
  Utf8Arguments args(argc, argv);
  return args.ok() ? RunProgram(args.argc(), args.argv()) : 2;
}
