#include "sound/mixer.h"

#include <algorithm>

namespace ce::sound {

void Mixer::Play(std::shared_ptr<const Pcm> pcm, Voice voice) {
  std::lock_guard lock(mutex_);
  voices_[static_cast<int>(voice)] = Playback{std::move(pcm), 0};
}

void Mixer::Stop(Voice voice) {
  std::lock_guard lock(mutex_);
  voices_[static_cast<int>(voice)] = Playback{};
}

bool Mixer::Playing() const {
  std::lock_guard lock(mutex_);
  return voices_[0].pcm || voices_[1].pcm;
}

void Mixer::Mix(int16_t* out, int count) {
  std::lock_guard lock(mutex_);
  std::fill(out, out + count, int16_t{0});
  for (Playback& v : voices_) {
    if (!v.pcm) continue;
    const std::vector<int16_t>& s = v.pcm->samples;
    double step = static_cast<double>(v.pcm->rate) / outputRate_;
    for (int i = 0; i < count; ++i) {
      auto at = static_cast<size_t>(v.position);
      if (at + 1 >= s.size()) {
        v.pcm.reset();
        break;
      }
      // Linear interpolation between the two nearest samples.
      double frac = v.position - static_cast<double>(at);
      int sample = static_cast<int>(s[at] + (s[at + 1] - s[at]) * frac);
      out[i] = static_cast<int16_t>(std::clamp(out[i] + sample, -32768, 32767));
      v.position += step;
    }
  }
}

}  // namespace ce::sound
