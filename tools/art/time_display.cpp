// The time display: its frame, the digits that are drawn into it, and the plain rule.
#include <array>
#include <cmath>
#include <vector>

#include "pictures.h"
#include "text.h"

namespace art {

namespace {

constexpr int kDigitWidth = 9, kDigitHeight = 16;
const Color kInk = rgb(16, 16, 24);
const Color kWhite = rgb(255, 255, 255);

// Seven segments, a to g: top, upper right, lower right, bottom, lower left, upper left,
// middle. Each is a few pixel runs (row, first column, last column); the outer runs are one
// pixel longer than the inner ones, so segments meet on a diagonal with a notch between them.
struct Run {
    int row, from, to;
};
using SegmentRuns = std::vector<Run>;

SegmentRuns verticalRuns(int outer, int inner, int top, int bottom) {
    SegmentRuns runs;
    for (int y = top; y <= bottom; ++y) runs.push_back({y, outer, outer});
    for (int y = top + 1; y <= bottom - 1; ++y) runs.push_back({y, inner, inner});
    return runs;
}

const std::array<SegmentRuns, 7>& segments() {
    static const std::array<SegmentRuns, 7> s{{
        {{0, 1, 7}, {1, 2, 6}},      // a
        verticalRuns(8, 7, 1, 7),    // b
        verticalRuns(8, 7, 8, 14),   // c
        {{15, 1, 7}, {14, 2, 6}},    // d
        verticalRuns(0, 1, 8, 14),   // e
        verticalRuns(0, 1, 1, 7),    // f
        {{7, 2, 6}, {8, 2, 6}},      // g
    }};
    return s;
}

// Segments lit for each digit, bit 0 = a.
constexpr std::array<unsigned, 10> kLit{0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

Mask segmentsMask(unsigned lit) {
    Mask m(kDigitWidth, kDigitHeight);
    for (std::size_t i = 0; i < 7; ++i)
        if (lit & (1u << i))
            for (const Run& r : segments()[i])
                for (int x = r.from; x <= r.to; ++x) m(x, r.row) = 1;
    return m;
}

}  // namespace

Image digits() {
    // Dark lit segments over faint unlit ones, as on a liquid-crystal clock. They are drawn
    // colour-keyed onto the white of the frame, so white itself becomes the key.
    Image out(kDigitWidth, kDigitHeight * 10, kMagenta);
    const Mask ghost = segmentsMask(0x7F);
    for (int d = 0; d < 10; ++d) {
        Canvas canvas(kDigitWidth, kDigitHeight, kWhite);
        canvas.paint(ghost, rgb(234, 236, 240));
        canvas.paint(segmentsMask(kLit[static_cast<std::size_t>(d)]), kInk);
        Image digit = Image::flatten(canvas);
        for (int y = 0; y < kDigitHeight; ++y)
            for (int x = 0; x < kDigitWidth; ++x)
                if (digit(x, y) == Rgb8{255, 255, 255}) digit(x, y) = kMagenta;
        out.blit(digit, 0, d * kDigitHeight);
    }
    return out;
}

Image timeFrame() {
    constexpr int w = 96, h = 24;
    // The outer edge is hard (magenta outside); inside, the frame is anti-aliased against white.
    const Mask outer = shapeMask(w, h, [](float x, float y) { return sdBox(x, y, 0, 0, w, h, 7); }).thresholded(0.5f);
    const Mask inner = shapeMask(w, h, [](float x, float y) { return sdBox(x, y, 2, 2, w - 2, h - 2, 5); });
    const Mask shade = shapeMask(w, h, [](float x, float y) { return sdBox(x, y, 2, 2, w - 2, h - 2, 5); })
                           .subtract(shapeMask(w, h, [](float x, float y) { return sdBox(x, y, 3, 3, w - 2, h - 2, 4.5f); }));

    Canvas canvas(w, h);
    canvas.paint(outer, kInk);
    canvas.paint(inner, kWhite);
    canvas.paint(shade, rgb(196, 198, 204));  // an inset shadow under the top and left edges

    static const Font bold = Font::open("Tahoma Bold");
    // The word, centred between the frame's left side and the first colon, and on the digit rows.
    const Font::Run word = bold.render("TIME", {.size = 11, .tracking = 0.5f, .hinting = Hinting::Auto});
    Mask label(w, h);
    stamp(label, word.mask, (2 + 46 - word.ink.width()) / 2 - word.ink.left, 4 + (16 - word.ink.height()) / 2 - word.ink.top);
    canvas.paint(label, kInk);

    // The two colons: 2 x 2 dots at columns 46-47 and 69-70.
    Mask colons(w, h);
    for (int x0 : {46, 69})
        for (int y0 : {8, 14})
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) colons(x0 + dx, y0 + dy) = 1;
    canvas.paint(colons, kInk);
    return Image::keyed(canvas);
}

Image separator() { return Image(220, 2, Rgb8{0, 0, 0}); }

}  // namespace art
