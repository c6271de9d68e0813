// Mixes the device's two voices, the program's sound and the system beep, for an audio output.
// Thread-safe: the program starts sounds while the output pulls samples.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "sound/pcm.h"

namespace ce::sound {

enum class Voice { Sound, Beep };

class Mixer {
 public:
  explicit Mixer(int outputRate) : outputRate_(outputRate) {}

  // Starts a sound on a voice; a sound playing on that voice stops.
  void Play(std::shared_ptr<const Pcm> pcm, Voice voice);
  void Stop(Voice voice);
  // Fills `count` samples at the output rate.
  void Mix(int16_t* out, int count);
  bool Playing() const;

 private:
  struct Playback {
    std::shared_ptr<const Pcm> pcm;
    double position = 0;  // in samples of the sound
  };
  int outputRate_;
  mutable std::mutex mutex_;
  Playback voices_[2];
};

}  // namespace ce::sound
