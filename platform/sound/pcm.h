// A sound as samples: mono, signed 16-bit, at its own rate.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace ce::sound {

struct Pcm {
  int rate = 0;
  std::vector<int16_t> samples;

  double Seconds() const { return rate > 0 ? static_cast<double>(samples.size()) / rate : 0; }
};

// Reads a RIFF WAVE file of uncompressed PCM (8 or 16 bits, one or two channels, any rate);
// nothing for anything else or for a damaged file. Two channels are mixed to one.
std::optional<Pcm> ReadWave(std::span<const uint8_t> bytes);

}  // namespace ce::sound
