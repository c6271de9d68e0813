#include "sound/system_sounds.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

namespace ce::sound {

namespace {

constexpr int kRate = 22050;

struct Note {
  double hz;
  double start;   // seconds
  double length;  // seconds
};

// Soft bell-like tones: a sine with a little of its octave, a quick attack and an exponential
// decay.
std::shared_ptr<const Pcm> Render(std::initializer_list<Note> notes, double volume) {
  double end = 0;
  for (const Note& n : notes) end = std::max(end, n.start + n.length);
  auto pcm = std::make_shared<Pcm>();
  pcm->rate = kRate;
  pcm->samples.resize(static_cast<size_t>(end * kRate) + 1);
  for (size_t i = 0; i < pcm->samples.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double v = 0;
    for (const Note& n : notes) {
      double u = t - n.start;
      if (u < 0 || u > n.length) continue;
      double envelope = std::min(1.0, u / 0.004) * std::exp(-5.0 * u / n.length) *
                        std::min(1.0, (n.length - u) / 0.01);
      double phase = 2 * std::numbers::pi * n.hz * u;
      v += envelope * (std::sin(phase) + 0.25 * std::sin(2 * phase));
    }
    pcm->samples[i] = static_cast<int16_t>(std::clamp(v * volume, -1.0, 1.0) * 32767);
  }
  return pcm;
}

}  // namespace

std::shared_ptr<const Pcm> SystemSound(unsigned type) {
  static const auto chime = Render({{1318.5, 0, 0.12}, {1760.0, 0.06, 0.16}}, 0.35);
  static const auto critical = Render({{392.0, 0, 0.14}, {293.7, 0.13, 0.22}}, 0.45);
  static const auto question = Render({{880.0, 0, 0.1}, {1174.7, 0.08, 0.16}}, 0.35);
  static const auto exclamation = Render({{987.8, 0, 0.1}, {987.8, 0.12, 0.12}}, 0.35);
  static const auto asterisk = Render({{1568.0, 0, 0.2}}, 0.3);
  switch (type) {
    case 0x10:
      return critical;
    case 0x20:
      return question;
    case 0x30:
      return exclamation;
    case 0x40:
      return asterisk;
    default:
      return chime;
  }
}

}  // namespace ce::sound
