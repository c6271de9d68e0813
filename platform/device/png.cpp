#include "device/png.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace ce {

namespace {

// libpng reports errors by a long jump; nothing with a destructor lives in this function.
bool WriteRows(FILE* file, int width, int height, png_bytep* rows, int colorType) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// Writes width x height pixels 0xAARRGGBB, each enlarged to a scale x scale square, with or
// without their alpha.
bool WriteScaled(const std::string& path, int width, int height, const uint32_t* pixels,
                 int scale, bool alpha) {
  if (scale < 1 || width <= 0 || height <= 0) return false;
  const int w = width * scale;
  const int h = height * scale;
  const int channels = alpha ? 4 : 3;
  std::vector<png_byte> bytes(static_cast<size_t>(w) * h * channels);
  std::vector<png_bytep> rows(static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) {
    png_bytep row = bytes.data() + static_cast<size_t>(y) * w * channels;
    rows[static_cast<size_t>(y)] = row;
    for (int x = 0; x < w; ++x) {
      uint32_t pixel = pixels[static_cast<size_t>(y / scale) * width + x / scale];
      png_bytep out = row + static_cast<size_t>(x) * channels;
      out[0] = static_cast<png_byte>(pixel >> 16);
      out[1] = static_cast<png_byte>(pixel >> 8);
      out[2] = static_cast<png_byte>(pixel);
      if (alpha) out[3] = static_cast<png_byte>(pixel >> 24);
    }
  }
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written =
      WriteRows(file, w, h, rows.data(), alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB);
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) std::remove(path.c_str());
  return written && closed;
}

}  // namespace

bool WritePng(const std::string& path, const gdi::Surface& surface, int scale) {
  return WriteScaled(path, surface.width, surface.height, surface.pixels.data(), scale, false);
}

bool WritePngWithAlpha(const std::string& path, int width, int height, const uint32_t* pixels,
                       int scale) {
  return WriteScaled(path, width, height, pixels, scale, true);
}

}  // namespace ce
