// The title screen's colour-keyed pictures: the logo, the copyright banner and the prompt.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "pictures.h"
#include "text.h"

namespace art {

namespace {

const Color kWhite = rgb(255, 255, 255);
const Color kOutline = rgb(12, 6, 6);

// Gradient through colour stops at positions 0..1.
struct Stop {
    float at;
    Color color;
};
Color gradient(std::initializer_list<Stop> stops, float t) {
    const Stop* prev = stops.begin();
    for (const Stop& s : stops) {
        if (t <= s.at) {
            if (&s == prev) return s.color;
            return mix(prev->color, s.color, (t - prev->at) / (s.at - prev->at));
        }
        prev = &s;
    }
    return prev->color;
}

// Places a run so that its ink is centred in a w x h mask (offsets in that mask's pixels).
Mask centred(const Font::Run& run, int w, int h, int dx = 0, int dy = 0) {
    Mask out(w, h);
    const int x = (w - run.ink.width()) / 2 - run.ink.left + dx;
    const int y = (h - run.ink.height()) / 2 - run.ink.top + dy;
    stamp(out, run.mask, x, y);
    return out;
}

}  // namespace

Image logo() {
    constexpr const char* kName = "ZORVAT";
    constexpr int w = 228, h = 84, s = 4;  // drawn at four times the size, then averaged down
    constexpr int W = w * s, H = h * s;
    constexpr float depth = 7 * s, outline = 2.5f * s;
    static const Font font = Font::open("DejaVu Sans Condensed Bold");

    // Size the name so that letters, extrusion and outline fill the picture: the width sets
    // the size, the height the vertical stretch.
    TextStyle style{.size = 64.0f * s, .tracking = 0.5f * s, .shear = 0.12f, .stretch = 1, .hinting = Hinting::None};
    auto run = font.render(kName, style);
    const float roomX = W - 2 * outline - depth * 0.5f - 8 * s, roomY = H - 2 * outline - depth - 6 * s;
    const float fit = roomX / run.ink.width();
    style.size *= fit;
    style.tracking *= fit;
    style.stretch = std::min(1.35f, roomY / (run.ink.height() * fit));
    run = font.render(kName, style);
    // Thickened a little: heavy strokes carry the bevel and the gloss.
    const Mask face = centred(run, W, H, -static_cast<int>(depth * 0.25f), -static_cast<int>(depth * 0.5f))
                          .dilated(0.8f * s);
    const Box ink = inkBox(face);

    // The extrusion: the face pushed back down and a little right, darker with depth.
    Canvas canvas(W, H);
    Mask solid = face;
    const int steps = static_cast<int>(depth);
    std::vector<Mask> layers;
    for (int k = steps; k >= 1; --k) {
        const Mask layer = face.shifted(static_cast<int>(std::lround(k * 0.5f)), k);
        solid = solid.unite(layer);
        layers.push_back(layer);
    }
    canvas.paint(solid.dilated(outline), kOutline);
    for (int i = 0; i < steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps - 1);  // 0 deepest, 1 nearest
        canvas.paint(layers[static_cast<std::size_t>(i)], mix(rgb(40, 0, 2), rgb(120, 6, 8), t * t));
    }
    // A dark line parts the face from its extrusion.
    canvas.paint(face.dilated(0.9f * s), rgb(40, 0, 0));

    // The face: glossy red, light above a horizon and darker below it, with a narrow bevel
    // lit from the top left.
    const Mask soft = face.blurred(1.1f * s);
    canvas.paint(face, [&](int x, int y) {
        const float t = static_cast<float>(y - ink.top) / static_cast<float>(ink.height());
        Color c = gradient({{0.0f, rgb(255, 206, 180)},
                            {0.18f, rgb(255, 110, 80)},
                            {0.48f, rgb(246, 30, 20)},
                            {0.50f, rgb(186, 0, 6)},
                            {0.78f, rgb(214, 12, 10)},
                            {1.0f, rgb(255, 84, 50)}},
                           t);
        const float gx = soft.at(x + 1, y) - soft.at(x - 1, y), gy = soft.at(x, y + 1) - soft.at(x, y - 1);
        // The slope points inwards; edges facing the light (up and left) brighten.
        const float light = (gx * 0.55f + gy * 0.83f) * 9.0f;
        c = light > 0 ? mix(c, rgb(255, 236, 214), std::min(light, 1.0f) * 0.8f)
                      : mix(c, rgb(110, 0, 0), std::min(-light, 1.0f) * 0.4f);
        return c;
    });
    return Image::keyed(canvas.downsampled(s));
}

Image tapToStart() {
    constexpr int w = 182, h = 18;
    static const Font bold = Font::open("Tahoma Bold");
    const Font::Run run =
        bold.render("TAP TO START", {.size = 17, .tracking = 2, .hinting = Hinting::AutoMono});
    if (run.ink.width() > w - 6 || run.ink.height() > h - 4) throw std::runtime_error("TAP TO START does not fit");
    // Emboldened by a pixel to the right, as a heavy display face would be.
    Mask letters = centred(run, w, h, -1, 0);
    letters = letters.unite(letters.shifted(1, 0));
    const Box ink = inkBox(letters);
    // A black outline with a drop to the lower right.
    const Mask rim = letters.dilated(1.1f);
    Canvas canvas(w, h);
    canvas.paint(rim.unite(rim.shifted(1, 1)), kOutline);
    canvas.paint(letters, [&](int, int y) {
        const float t = static_cast<float>(y - ink.top) / static_cast<float>(std::max(1, ink.height() - 1));
        return gradient({{0.0f, kWhite}, {0.55f, kWhite}, {1.0f, rgb(214, 222, 238)}}, t);
    });
    return Image::keyed(canvas);
}

Image copyright() {
    constexpr int w = 116, h = 35;
    static const Font bold = Font::open("Tahoma Bold");
    static const Font regular = Font::open("Tahoma");
    const Font::Run maker = bold.render("2002 VORKAL", {.size = 11, .tracking = 0.5f, .hinting = Hinting::AutoMono});
    const Font::Run rights = regular.render("All rights reserved.", {.size = 11, .hinting = Hinting::AutoMono});

    // The first line: a copyright sign drawn pixel by pixel (the font's is mush at this size),
    // then the maker.
    static constexpr const char* kSign[] = {
        "..#####..", ".#.....#.", "#..###..#", "#.#...#.#", "#.#.....#",
        "#.#...#.#", "#..###..#", ".#.....#.", "..#####..",
    };
    constexpr int sign = 9, gap = 3, firstTop = 5;
    const int lineWidth = sign + gap + maker.ink.width();
    const int signLeft = (w - lineWidth) / 2;
    const int signTop = firstTop + (maker.ink.height() - sign) / 2;
    Mask letters(w, h);
    for (int y = 0; y < sign; ++y)
        for (int x = 0; x < sign; ++x)
            if (kSign[y][x] == '#') letters(signLeft + x, signTop + y) = 1;
    stamp(letters, maker.mask, signLeft + sign + gap - maker.ink.left, firstTop - maker.ink.top);
    // The second line, 14 pixels lower from baseline to baseline.
    const int baseline = firstTop + maker.baseline - maker.ink.top + 14;
    stamp(letters, rights.mask, (w - rights.ink.width()) / 2 - rights.ink.left, baseline - rights.baseline);
    if (inkBox(letters).width() > w - 4 || inkBox(letters).bottom > h - 3)
        throw std::runtime_error("the copyright banner is too small for its text");
    const Mask rim = letters.dilated(1.2f);
    Canvas canvas(w, h);
    canvas.paint(rim.unite(rim.shifted(1, 1)), kOutline);
    canvas.paint(letters, kWhite);
    return Image::keyed(canvas);
}

}  // namespace art
