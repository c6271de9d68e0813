// The file formats the resource compiler takes: BMP, ICO and RIFF WAVE, as byte vectors.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "raster.h"

namespace art {

using Bytes = std::vector<std::uint8_t>;

// A 24-bit bottom-up BMP: BITMAPFILEHEADER, BITMAPINFOHEADER, rows padded to 4 bytes.
Bytes encodeBmp(const Image& image);

// One image of an icon: straight-alpha colours; alpha below one half is transparent.
struct IconImage {
    int size = 0;
    std::vector<Color> pixels;  // size x size, top row first
};
// An ICO file of 32-bit images, each with its AND mask.
Bytes encodeIco(std::span<const IconImage> images);

// Unsigned 8-bit mono PCM in a RIFF WAVE file.
Bytes encodeWav8(std::span<const std::uint8_t> samples, int sampleRate);

void writeFile(const std::filesystem::path& path, const Bytes& bytes);

}  // namespace art
