// Writing a surface as a PNG file, for people to look at.
#pragma once

#include <string>

#include "gdi/surface.h"

namespace ce {

// Writes `surface` enlarged `scale` times (each pixel a scale x scale square) as an RGB PNG.
// False, and no file left, when it cannot be written.
bool WritePng(const std::string& path, const gdi::Surface& surface, int scale = 1);
// The same for pixels 0xAARRGGBB with straight alpha, as an RGBA PNG.
bool WritePngWithAlpha(const std::string& path, int width, int height, const uint32_t* pixels,
                       int scale = 1);

}  // namespace ce
