// The two sounds of the game, synthesised additively: each note is a sum of harmonics under
// an attack/decay envelope, with vibrato; the mix goes through a small room reverb, is faded
// at both ends and quantised to 8 bits with triangular dither.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "pictures.h"
#include "random.h"

namespace art {

namespace {

constexpr double kTau = 2 * std::numbers::pi;
constexpr double kRate = kSampleRate;
constexpr double kHighest = 0.45 * kRate;  // no partial at or above this (no aliasing)
constexpr double kRolloff = 3400;          // partials above this fade, as through a small horn

struct Timbre {
    std::vector<double> harmonics;  // amplitude of partial 1, 2, ...
    double attack = 0.01, decay = 0.1, sustain = 0.7, release = 0.08;  // seconds, level
    double brightness = 0;    // upper partials follow the envelope this much more steeply
    double partialFade = 0;   // further fading per partial, per second
    double scoop = 0;         // cents below pitch at the onset, gliding up in the attack
    double vibratoRate = 5.5, vibratoCents = 0, vibratoDelay = 0.15;
    double chorusCents = 0;   // a second, detuned copy at half level
};

struct Note {
    double start, length;  // seconds; the release follows the length
    double pitch;          // MIDI note number
    double level;
    double droopCents = 0;  // pitch falls this far over the note
};

double frequency(double pitch) { return 440.0 * std::pow(2.0, (pitch - 69) / 12); }

double envelope(const Timbre& t, double time, double length) {
    auto held = [&](double at) {
        if (at < t.attack) return at / t.attack;
        const double d = (at - t.attack) / t.decay;
        return t.sustain + (1 - t.sustain) * std::exp(-3 * d);
    };
    if (time < length) return held(time);
    const double r = (time - length) / t.release;
    return r >= 1 ? 0 : held(length) * (1 - r) * (1 - r);
}

// One copy of a note, detuned by some cents, added into out.
void renderCopy(std::vector<double>& out, const Timbre& t, const Note& n, double detune, double level) {
    const auto first = static_cast<std::size_t>(std::lround(n.start * kRate));
    const auto count = static_cast<std::size_t>(std::lround((n.length + t.release) * kRate));
    const double base = frequency(n.pitch);
    // Partials start at scattered phases (fixed per note): the same spectrum as all starting
    // together, without the spike that would then set the level of the whole sound.
    Random scatter(static_cast<std::uint64_t>(std::lround(n.pitch * 1000 + n.start * 1e6 + detune * 10)));
    std::vector<double> phase(t.harmonics.size());
    for (double& p : phase) p = kTau * scatter.uniform();
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double time = static_cast<double>(i) / kRate;
        const double env = envelope(t, time, n.length);
        double cents = detune - n.droopCents * std::min(time / n.length, 1.0);
        if (time < 2 * t.attack) cents -= t.scoop * (1 - time / (2 * t.attack));
        const double vibrato = std::clamp((time - t.vibratoDelay) / 0.15, 0.0, 1.0);
        cents += t.vibratoCents * vibrato * std::sin(kTau * t.vibratoRate * time);
        const double f = base * std::pow(2.0, cents / 1200);
        double sum = 0;
        for (std::size_t k = 0; k < t.harmonics.size(); ++k) {
            const double fk = f * static_cast<double>(k + 1);
            if (fk >= kHighest) break;
            phase[k] += kTau * fk / kRate;
            const double shape = std::pow(env, 1 + t.brightness * static_cast<double>(k));
            const double tilt = 1 / (1 + (fk / kRolloff) * (fk / kRolloff));
            sum += t.harmonics[k] * tilt * shape * std::exp(-t.partialFade * static_cast<double>(k) * time) * std::sin(phase[k]);
        }
        out[first + i] += n.level * level * sum;
    }
}

void render(std::vector<double>& out, const Timbre& t, const Note& n) {
    renderCopy(out, t, n, 0, 1.0);
    if (t.chorusCents != 0) renderCopy(out, t, n, t.chorusCents, 0.5);
}

// A small room: four damped feedback combs in parallel, then two all-passes (Schroeder).
std::vector<double> reverb(const std::vector<double>& dry, double wet, double feedback) {
    std::vector<double> sum(dry.size(), 0.0);
    for (double ms : {29.7, 37.1, 41.1, 43.7}) {
        const auto delay = static_cast<std::size_t>(ms * kRate / 1000);
        std::vector<double> line(dry.size(), 0.0);
        double low = 0;
        for (std::size_t i = 0; i < dry.size(); ++i) {
            const double back = i >= delay ? line[i - delay] : 0.0;
            low = 0.6 * back + 0.4 * low;  // damping: the tail darkens
            line[i] = dry[i] + feedback * low;
            sum[i] += back * 0.25;
        }
    }
    for (double ms : {5.0, 1.7}) {
        const auto delay = static_cast<std::size_t>(ms * kRate / 1000);
        std::vector<double> out(sum.size(), 0.0);
        for (std::size_t i = 0; i < sum.size(); ++i) {
            const double x = sum[i], y = i >= delay ? out[i - delay] : 0.0;
            const double xd = i >= delay ? sum[i - delay] : 0.0;
            out[i] = -0.5 * x + xd + 0.5 * y;
        }
        sum = out;
    }
    std::vector<double> mixed(dry.size());
    for (std::size_t i = 0; i < dry.size(); ++i) mixed[i] = dry[i] + wet * sum[i];
    return mixed;
}

std::vector<std::uint8_t> finish(std::vector<double> x, double peak, std::uint64_t seed) {
    // A soft saturation (its knee at four times the RMS level) rounds off the rare peaks where
    // many partials meet, so that they do not decide the loudness of the rest.
    double power = 0;
    for (double v : x) power += v * v;
    const double knee = 4 * std::sqrt(power / static_cast<double>(x.size()));
    for (double& v : x) v = knee * std::tanh(v / knee);
    // Level: the loudest sample at the given peak.
    double most = 0;
    for (double v : x) most = std::max(most, std::abs(v));
    for (double& v : x) v *= peak / most;
    // Fades: 4 ms in, 60 ms out, both to exact silence.
    const std::size_t in = static_cast<std::size_t>(0.004 * kRate), out = static_cast<std::size_t>(0.060 * kRate);
    std::vector<double> gain(x.size(), 1.0);
    for (std::size_t i = 0; i < in; ++i) gain[i] = static_cast<double>(i) / in;
    for (std::size_t i = 0; i < out; ++i) gain[x.size() - 1 - i] = static_cast<double>(i) / out;

    Random random(seed);
    std::vector<std::uint8_t> samples(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double g = gain[i] * gain[i];
        // Triangular dither of one step; it fades with the signal so the ends are true silence.
        const double dither = (random.uniform() - random.uniform()) * g;
        const double v = 128 + 127 * x[i] * g + dither;
        samples[i] = static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
    }
    return samples;
}

// An even number of samples, so that the data chunk needs no pad byte.
std::vector<double> silence(double seconds) {
    return std::vector<double>(static_cast<std::size_t>(std::lround(seconds * kRate)) & ~std::size_t{1}, 0.0);
}

}  // namespace

std::vector<std::uint8_t> winFanfare() {
    // A rising C major arpeggio on bright brass, landing on a held, shimmering chord.
    const Timbre brass{.harmonics = {1.0, 0.82, 0.64, 0.50, 0.38, 0.28, 0.20, 0.14, 0.09, 0.06, 0.04},
                       .attack = 0.012, .decay = 0.10, .sustain = 0.72, .release = 0.09,
                       .brightness = 0.35, .partialFade = 0.6, .scoop = 35,
                       .vibratoRate = 6.0, .vibratoCents = 11, .vibratoDelay = 0.14, .chorusCents = 7};
    const Timbre horn{.harmonics = {1.0, 0.45, 0.2, 0.08},
                      .attack = 0.03, .decay = 0.25, .sustain = 0.75, .release = 0.12,
                      .brightness = 0.2, .partialFade = 0.5, .scoop = 0,
                      .vibratoRate = 5.0, .vibratoCents = 0, .vibratoDelay = 0.2, .chorusCents = 0};
    std::vector<double> x = silence(1.2);
    const double step = 0.088;
    const double run[] = {67, 72, 76};  // G4 C5 E5
    for (int i = 0; i < 3; ++i) render(x, brass, {i * step, step * 0.85, run[i], 0.55 + 0.05 * i});
    render(x, brass, {3 * step, 0.15, 79, 0.7});  // G5
    const double chord = 3 * step + 0.17;
    const double held = 1.2 - chord - brass.release - 0.02;
    // The chord's notes come in a few milliseconds apart, as players never quite start together.
    const double chordNotes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
        render(x, brass, {chord + 0.006 * i, held - 0.006 * i, chordNotes[i], i == 3 ? 0.55 : 0.38});
    render(x, horn, {chord, held, 48, 0.45});  // C3
    render(x, horn, {chord, held, 60, 0.30});  // C4
    return finish(reverb(x, 0.22, 0.55), 0.86, 122);
}

std::vector<std::uint8_t> gameOverPhrase() {
    // A slow descent in C minor over i - V - i, ending on a low, sinking C.
    const Timbre reed{.harmonics = {1.0, 0.22, 0.48, 0.12, 0.26, 0.06, 0.12, 0.03, 0.05},
                      .attack = 0.035, .decay = 0.22, .sustain = 0.68, .release = 0.14,
                      .brightness = 0.25, .partialFade = 0.9, .scoop = 20,
                      .vibratoRate = 5.2, .vibratoCents = 14, .vibratoDelay = 0.12, .chorusCents = 5};
    const Timbre bass{.harmonics = {1.0, 0.5, 0.22, 0.1, 0.05},
                      .attack = 0.02, .decay = 0.35, .sustain = 0.6, .release = 0.2,
                      .brightness = 0.3, .partialFade = 1.2, .scoop = 0,
                      .vibratoRate = 4.5, .vibratoCents = 0, .vibratoDelay = 0.3, .chorusCents = 0};
    std::vector<double> x = silence(2.4);
    const double beat = 0.36;
    const double melody[] = {67, 63, 62};  // G4 Eb4 D4
    for (int i = 0; i < 3; ++i) render(x, reed, {i * beat, beat * 0.88, melody[i], 0.6});
    const double last = 3 * beat, held = 2.4 - last - reed.release - 0.08;
    render(x, reed, {last, held, 60, 0.62, 30});  // C4, sinking
    render(x, bass, {0, 2 * beat * 0.95, 48, 0.5});    // C3
    render(x, bass, {2 * beat, beat * 0.9, 43, 0.5});  // G2
    render(x, bass, {last, held, 36, 0.55, 15});       // C2
    render(x, bass, {last, held, 48, 0.25, 15});       // C3
    render(x, reed, {last + 0.02, held - 0.02, 51, 0.18, 25});  // Eb3, the minor third underneath
    return finish(reverb(x, 0.28, 0.6), 0.84, 118);
}

}  // namespace art
