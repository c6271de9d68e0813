// The picture buttons of the bar: a white symbol and a word on black, 20 pixels high.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "pictures.h"
#include "text.h"

namespace art {

namespace {

constexpr int kHeight = 20;
// The symbol sits in a 14 x 14 square centred on (kSymbolX, kSymbolY); the word follows it.
constexpr float kSymbolX = 9, kSymbolY = 10;
constexpr int kTextX = 18, kBaseline = 14;

const Color kWhite = rgb(255, 255, 255);
const Color kBlack = rgb(0, 0, 0);

struct Button {
    int width;
    std::string word;
};

Image drawButton(const Button& b, const Mask& symbolWhite, const Mask& symbolBlack) {
    static const Font font = Font::open("Tahoma");
    const TextStyle style{.size = 11, .hinting = Hinting::Auto};
    Mask text(b.width, kHeight);
    const float advance = font.draw(text, b.word, kTextX, kBaseline, style);
    const Box ink = inkBox(text);
    if (ink.right > b.width - 1)
        throw std::runtime_error("the word \"" + b.word + "\" does not fit its button (" +
                                 std::to_string(kTextX + advance) + " px)");
    Canvas canvas(b.width, kHeight, kBlack);
    canvas.paint(symbolWhite, kWhite);
    canvas.paint(symbolBlack, kBlack);
    canvas.paint(text, kWhite);
    return Image::flatten(canvas);
}

float deg(float d) { return d * std::numbers::pi_v<float> / 180; }

float sdArcArrows(float x, float y) {
    // Two arrows chasing each other clockwise round a circle, each an arc with a head.
    constexpr float r = 4.9f, half = 0.95f;
    float d = 1e9f;
    for (float start : {deg(200), deg(20)}) {
        const float end = start + deg(105);
        d = std::min(d, sdArc(x, y, kSymbolX, kSymbolY, r, start, end, half));
        const float ex = kSymbolX + r * std::cos(end), ey = kSymbolY + r * std::sin(end);
        const float tx = -std::sin(end), ty = std::cos(end);  // direction of travel
        const float nx = std::cos(end), ny = std::sin(end);   // outwards
        const std::vector<Point> head{{ex + tx * 3.8f, ey + ty * 3.8f},
                                      {ex + nx * 3.0f - tx * 0.3f, ey + ny * 3.0f - ty * 0.3f},
                                      {ex - nx * 3.0f - tx * 0.3f, ey - ny * 3.0f - ty * 0.3f}};
        d = std::min(d, sdPolygon(x, y, head));
    }
    return d;
}

float sdQuestionMark(float x, float y) {
    // A hook over the top, a neck down to the stem, and the dot.
    constexpr float cx = kSymbolX, cy = kSymbolY - 3.2f, r = 3.1f, half = 1.2f;
    const float hook = sdArc(x, y, cx, cy, r, deg(170), deg(405), half);
    const float ex = cx + r * std::cos(deg(405)), ey = cy + r * std::sin(deg(405));
    const float neck = sdSegment(x, y, ex, ey, cx, cy + r + 0.6f, half);
    const float stem = sdSegment(x, y, cx, cy + r + 0.6f, cx, kSymbolY + 2.0f, half);
    const float dot = sdCircle(x, y, cx, kSymbolY + 5.1f, 1.35f);
    return std::min({hook, neck, stem, dot});
}

}  // namespace

Image aboutButton() {
    // An information sign: a white disc with a black "i".
    const Mask disc = shapeMask(61, kHeight, [](float x, float y) { return sdCircle(x, y, kSymbolX, kSymbolY, 6.6f); });
    const Mask letter = shapeMask(61, kHeight, [](float x, float y) {
        const float dot = sdCircle(x, y, kSymbolX, 6.6f, 1.25f);
        const float stem = sdBox(x, y, kSymbolX - 1.1f, 8.6f, kSymbolX + 1.1f, 14.4f);
        const float foot = sdBox(x, y, kSymbolX - 2.2f, 13.0f, kSymbolX + 2.2f, 14.4f);
        const float flag = sdBox(x, y, kSymbolX - 2.2f, 8.6f, kSymbolX, 9.8f);
        return std::min({dot, stem, foot, flag});
    });
    return drawButton({61, "About..."}, disc, letter);
}

Image optionsButton() {
    return drawButton({61, "Options"}, shapeMask(61, kHeight, sdQuestionMark), Mask(61, kHeight));
}

Image restartButton() {
    return drawButton({61, "Restart"}, shapeMask(61, kHeight, sdArcArrows), Mask(61, kHeight));
}

Image returnButton() {
    // A left arrow: a head and a shaft.
    const Mask arrow = shapeMask(57, kHeight, [](float x, float y) {
        const std::vector<Point> head{{2.5f, kSymbolY}, {8.5f, kSymbolY - 6}, {8.5f, kSymbolY + 6}};
        const float shaft = sdBox(x, y, 7.5f, kSymbolY - 1.75f, 15.5f, kSymbolY + 1.75f);
        return std::min(sdPolygon(x, y, head), shaft);
    });
    return drawButton({57, "Return"}, arrow, Mask(57, kHeight));
}

}  // namespace art
