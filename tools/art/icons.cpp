// The two icons of the dialogs: the game's emblem and the loudspeaker of the sound page.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "pictures.h"

namespace art {

namespace {

constexpr int kSuper = 4;  // icons are drawn at four times their size, then averaged down
constexpr float kPi = std::numbers::pi_v<float>;

// A drawing in icon pixels on a supersampled canvas.
class IconCanvas {
public:
    explicit IconCanvas(int size) : size_(size), canvas_(size * kSuper, size * kSuper) {}

    Mask mask(const std::function<float(float, float)>& sdf) const {
        return shapeMask(size_ * kSuper, size_ * kSuper, [&](float x, float y) {
            return sdf(x / kSuper, y / kSuper) * kSuper;
        });
    }
    void paint(const Mask& m, Color c) { canvas_.paint(m, c); }
    // Whole icon pixels, exactly.
    void paintPixels(int x, int y, int w, int h, Color c) {
        for (int sy = y * kSuper; sy < (y + h) * kSuper; ++sy)
            for (int sx = x * kSuper; sx < (x + w) * kSuper; ++sx) canvas_.paintAt(sx, sy, c);
    }
    // The shader gets icon coordinates.
    void paint(const Mask& m, const std::function<Color(float, float)>& shader) {
        canvas_.paint(m, [&](int x, int y) {
            return shader((x + 0.5f) / kSuper, (y + 0.5f) / kSuper);
        });
    }
    // Down to icon size; pixels at least half covered become opaque, the rest transparent,
    // so that a reader using only the AND mask shows the same picture.
    IconImage finish() const {
        const Canvas small = canvas_.downsampled(kSuper);
        IconImage out{size_, {}};
        for (int y = 0; y < size_; ++y)
            for (int x = 0; x < size_; ++x) {
                const Color c = small.straightAt(x, y);
                out.pixels.push_back(c.a >= 0.5f ? withAlpha(c, 1) : Color{0, 0, 0, 0});
            }
        return out;
    }

private:
    int size_;
    Canvas canvas_;
};

float deg(float d) { return d * kPi / 180; }

// The emblem's maze, as wall ('#'), open ('.') and trail ('*') places: walls and corners at even
// indices (one pixel), cells at odd ones (pitch - 1 pixels). Entrance at the bottom, exit at
// the top, as in the game.
constexpr const char* kBigMaze[] = {
    "#####*###", "#***#*#.#", "#*#*#*#.#", "#*#***#.#", "#*#####.#",
    "#***..#.#", "###*#.#.#", "#..*#...#", "###*#####",
};
constexpr const char* kSmallMaze[] = {
    "###*###", "#.#*#.#", "#.#*#.#", "#.***.#", "#*#####", "#*****#", "#####*#",
};

IconImage emblem(int size) {
    // A blue enamel badge with a white maze on it, its solution traced in gold, and a gloss.
    const bool big = size >= 32;
    // The badge is centred on the maze, which has an odd number of pixels: the last column and
    // row of the icon stay clear.
    const float c = (size - 1) / 2.0f, r = c;
    IconCanvas ic(size);
    ic.paint(ic.mask([&](float x, float y) { return sdCircle(x, y, c, c, r); }), rgb(8, 22, 78));
    const float inner = r - (big ? 1.5f : 1.0f);
    ic.paint(ic.mask([&](float x, float y) { return sdCircle(x, y, c, c, inner); }), [&](float x, float y) {
        const float t = std::clamp(std::hypot(x - c * 0.65f, y - c * 0.55f) / (size * 0.8f), 0.0f, 1.0f);
        return mix(rgb(96, 166, 255), rgb(12, 48, 168), t);
    });

    const auto& maze = big ? kBigMaze : kSmallMaze;
    const int n = big ? 9 : 7, pitch = big ? 4 : 3;
    const int extent = (n / 2) * pitch + 1, origin = (size - 1 - extent) / 2;
    auto place = [&](int i) { return origin + (i / 2) * pitch + (i % 2); };  // first pixel
    auto span = [&](int i) { return i % 2 ? pitch - 1 : 1; };
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const char k = maze[j][i];
            if (k == '#') ic.paintPixels(place(i), place(j), span(i), span(j), rgb(255, 255, 255));
            if (k == '*' && big) {
                // The trail runs along the middle of the corridors, one pixel wide: from the
                // middle of each place towards each neighbour on the trail (or out of the maze).
                const int x0 = place(i), y0 = place(j), cx = x0 + span(i) / 2, cy = y0 + span(j) / 2;
                auto onTrail = [&](int a, int b) { return a < 0 || b < 0 || a >= n || b >= n || maze[b][a] == '*'; };
                const Color gold = rgb(255, 204, 40);
                ic.paintPixels(cx, cy, 1, 1, gold);
                if (onTrail(i - 1, j)) ic.paintPixels(x0, cy, cx - x0, 1, gold);
                if (onTrail(i + 1, j)) ic.paintPixels(cx + 1, cy, x0 + span(i) - cx - 1, 1, gold);
                if (onTrail(i, j - 1)) ic.paintPixels(cx, y0, 1, cy - y0, gold);
                if (onTrail(i, j + 1)) ic.paintPixels(cx, cy + 1, 1, y0 + span(j) - cy - 1, gold);
            }
        }
    // The gloss: a pale crescent over the upper half.
    const Mask gloss = ic.mask([&](float x, float y) {
        return std::max(sdCircle(x, y, c, c, inner - 0.5f), -sdCircle(x, y, c + size * 0.1f, c + size * 0.36f, inner * 1.08f));
    });
    ic.paint(gloss, withAlpha(rgb(255, 255, 255), 0.28f));
    return ic.finish();
}

IconImage speaker(int size) {
    // A grey loudspeaker facing right with blue sound waves.
    const float k = size / 32.0f;
    const bool big = size >= 32;
    IconCanvas ic(size);
    auto P = [k](float x, float y) { return Point{x * k, y * k}; };
    const std::vector<Point> body{P(3, 12), P(10, 12), P(10, 20), P(3, 20)};
    const std::vector<Point> cone{P(9, 12), P(18, 4), P(18, 28), P(9, 20)};
    const float edge = big ? 0.9f : 0.75f;
    const Mask shape = ic.mask([&](float x, float y) { return std::min(sdPolygon(x, y, body), sdPolygon(x, y, cone)); });
    ic.paint(ic.mask([&](float x, float y) {
        return std::min(sdPolygon(x, y, body), sdPolygon(x, y, cone)) - edge;
    }), rgb(20, 20, 28));
    ic.paint(shape, [&](float, float y) {
        const float t = std::clamp(y / size, 0.0f, 1.0f);
        return mix(rgb(236, 238, 244), rgb(120, 126, 140), t);
    });
    // The seam between magnet and cone.
    ic.paint(ic.mask([&](float x, float y) { return sdSegment(x, y, 9.5f * k, 12 * k, 9.5f * k, 20 * k, 0.45f * (big ? 1.0f : 1.4f)); }),
             rgb(20, 20, 28));

    const float cx = 18 * k, cy = 16 * k;
    const int waves = big ? 3 : 2;
    const float half = big ? 0.95f : 0.75f;
    const Mask sound = ic.mask([&](float x, float y) {
        float d = 1e9f;
        for (int i = 0; i < waves; ++i) {
            const float radius = (big ? 4.5f + 4.2f * i : 3.5f + 3.5f * i) * (big ? 1.0f : 1.0f);
            const float spread = deg(big ? 42.0f - 2 * i : 45.0f);
            d = std::min(d, sdArc(x, y, cx, cy, big ? radius : radius, -spread, spread, half));
        }
        return d;
    });
    ic.paint(sound, rgb(16, 70, 200));
    return ic.finish();
}

}  // namespace

std::vector<IconImage> emblemIcon() { return {emblem(32), emblem(16)}; }
std::vector<IconImage> speakerIcon() { return {speaker(32), speaker(16)}; }

}  // namespace art
