// The brushed-metal background tile. Every component of it is periodic over the tile, so
// copies laid side by side and one above the other meet without a seam.
#include <array>
#include <cmath>
#include <numbers>

#include "pictures.h"
#include "random.h"

namespace art {

namespace {

constexpr int kSize = 128;
constexpr float kTau = 2 * std::numbers::pi_v<float>;

int wrap(int v) { return ((v % kSize) + kSize) % kSize; }

using Field = std::array<float, kSize * kSize>;

float& at(Field& f, int x, int y) { return f[static_cast<std::size_t>(wrap(y) * kSize + wrap(x))]; }
float at(const Field& f, int x, int y) { return f[static_cast<std::size_t>(wrap(y) * kSize + wrap(x))]; }

// Roughly normal noise from a sum of uniforms.
float normalish(Random& random) {
    return static_cast<float>((random.uniform() + random.uniform() + random.uniform() - 1.5) / 0.5);
}

// Box blur along x, wrapping round the tile.
Field smearAcross(const Field& f, int length) {
    Field out{};
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            float sum = 0;
            for (int i = -length / 2; i < length - length / 2; ++i) sum += at(f, x + i, y);
            at(out, x, y) = sum / static_cast<float>(length);
        }
    return out;
}

// Smooth noise on a coarse periodic lattice, interpolated with a smooth step.
float latticeNoise(const std::vector<float>& lattice, int cells, float x, float y) {
    const float cx = x / kSize * cells, cy = y / kSize * cells;
    const int x0 = static_cast<int>(std::floor(cx)), y0 = static_cast<int>(std::floor(cy));
    const float fx = cx - x0, fy = cy - y0;
    auto v = [&](int i, int j) {
        return lattice[static_cast<std::size_t>(((j % cells + cells) % cells) * cells + (i % cells + cells) % cells)];
    };
    auto smooth = [](float t) { return t * t * (3 - 2 * t); };
    const float top = v(x0, y0) + (v(x0 + 1, y0) - v(x0, y0)) * smooth(fx);
    const float bottom = v(x0, y0 + 1) + (v(x0 + 1, y0 + 1) - v(x0, y0 + 1)) * smooth(fx);
    return top + (bottom - top) * smooth(fy);
}

}  // namespace

Image metalTile() {
    Random random(0x5A4F52u);  // fixed: the tile is the same on every run
    Field grain{}, streaks{};

    // Fine grain, drawn out along the brushing direction.
    for (float& v : grain) v = normalish(random);
    grain = smearAcross(smearAcross(grain, 15), 9);

    // Streaks: every row has its own brightness, which swells and fades along it.
    for (int y = 0; y < kSize; ++y) {
        const float level = normalish(random);
        const float phase1 = static_cast<float>(random.uniform()) * kTau;
        const float phase2 = static_cast<float>(random.uniform()) * kTau;
        const int cycles = 1 + static_cast<int>(random.next() % 3);
        for (int x = 0; x < kSize; ++x) {
            const float t = static_cast<float>(x) / kSize * kTau;
            const float swell = 0.55f + 0.3f * std::sin(cycles * t + phase1) + 0.15f * std::sin(2 * cycles * t + phase2);
            at(streaks, x, y) = level * swell;
        }
    }
    // Soften each streak into its neighbours a little, as fine brushing does.
    Field soft{};
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            at(soft, x, y) = 0.5f * at(streaks, x, y) + 0.25f * (at(streaks, x, y - 1) + at(streaks, x, y + 1));

    // A faint, broad unevenness of the sheet.
    constexpr int cells = 4;
    std::vector<float> lattice(cells * cells);
    for (float& v : lattice) v = static_cast<float>(random.signedUniform());

    const Color base = rgb(156, 161, 169);
    Image out(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float cloud = latticeNoise(lattice, cells, static_cast<float>(x), static_cast<float>(y));
            const float v = 0.034f * at(soft, x, y) + 0.070f * at(grain, x, y) + 0.022f * cloud;
            // Brighter metal turns a touch warmer, darker a touch bluer.
            out(x, y) = toRgb8({base.r + v * 1.05f, base.g + v, base.b + v * 0.92f, 1});
        }
    }
    return out;
}

}  // namespace art
