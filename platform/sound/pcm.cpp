#include "sound/pcm.h"

#include <cstring>

namespace ce::sound {

namespace {

uint32_t Le32(std::span<const uint8_t> b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t Le16(std::span<const uint8_t> b, size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

}  // namespace

std::optional<Pcm> ReadWave(std::span<const uint8_t> b) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
      std::memcmp(b.data() + 8, "WAVE", 4) != 0)
    return std::nullopt;
  int channels = 0, bits = 0, rate = 0;
  bool haveFormat = false;
  size_t at = 12;
  while (at + 8 <= b.size()) {
    uint32_t size = Le32(b, at + 4);
    size_t body = at + 8;
    if (size > b.size() - body) return std::nullopt;
    if (std::memcmp(b.data() + at, "fmt ", 4) == 0) {
      if (size < 16 || Le16(b, body) != 1 /* PCM */) return std::nullopt;
      channels = Le16(b, body + 2);
      rate = static_cast<int>(Le32(b, body + 4));
      bits = Le16(b, body + 14);
      if ((channels != 1 && channels != 2) || (bits != 8 && bits != 16) || rate <= 0 ||
          rate > 192000)
        return std::nullopt;
      haveFormat = true;
    } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
      if (!haveFormat) return std::nullopt;
      Pcm pcm;
      pcm.rate = rate;
      size_t frame = static_cast<size_t>(channels * bits / 8);
      size_t frames = size / frame;
      pcm.samples.reserve(frames);
      for (size_t i = 0; i < frames; ++i) {
        int sum = 0;
        for (int c = 0; c < channels; ++c) {
          size_t p = body + i * frame + static_cast<size_t>(c * bits / 8);
          sum += bits == 8 ? (static_cast<int>(b[p]) - 128) << 8 : static_cast<int16_t>(Le16(b, p));
        }
        pcm.samples.push_back(static_cast<int16_t>(sum / channels));
      }
      return pcm;
    }
    at = body + size + (size & 1);  // chunks are padded to even sizes
  }
  return std::nullopt;
}

}  // namespace ce::sound
