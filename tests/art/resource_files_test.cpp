// The committed picture and sound files, read back with readers of their own: the formats the
// resource compiler takes, the sizes and colour keys the game draws with, and the places the
// game draws into.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes readFile(const std::string& relative) {
    std::ifstream in(std::string(ZORVAT_RESOURCES) + "/" + relative, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::uint32_t u16(const Bytes& b, std::size_t at) { return b[at] | (b[at + 1] << 8); }
std::uint32_t u32(const Bytes& b, std::size_t at) { return u16(b, at) | (u16(b, at + 2) << 16); }

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};
[[maybe_unused]] void PrintTo(const Rgb& p, std::ostream* os) { *os << "(" << p.r << ", " << p.g << ", " << p.b << ")"; }
constexpr Rgb kKey{255, 0, 255};
constexpr Rgb kWhite{255, 255, 255};

bool dark(Rgb p) { return p.r < 80 && p.g < 80 && p.b < 80; }

struct Bitmap {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;  // top row first
    Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// A 24-bit bottom-up BMP with the two standard headers, or a test failure.
Bitmap readBmp(const std::string& name) {
    const Bytes b = readFile("bitmaps/" + name);
    Bitmap bmp;
    EXPECT_GE(b.size(), 54u) << name;
    if (b.size() < 54) return bmp;
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(u32(b, 2), b.size()) << name << ": file size field";
    EXPECT_EQ(u32(b, 10), 54u) << name << ": pixel offset";
    EXPECT_EQ(u32(b, 14), 40u) << name << ": BITMAPINFOHEADER";
    EXPECT_EQ(u16(b, 26), 1u) << name << ": planes";
    EXPECT_EQ(u16(b, 28), 24u) << name << ": bits per pixel";
    EXPECT_EQ(u32(b, 30), 0u) << name << ": BI_RGB";
    const auto w = static_cast<int>(u32(b, 18)), h = static_cast<int>(u32(b, 22));
    EXPECT_GT(h, 0) << name << ": bottom-up";
    const std::size_t stride = (static_cast<std::size_t>(w) * 3 + 3) / 4 * 4;
    EXPECT_EQ(b.size(), 54 + stride * static_cast<std::size_t>(h)) << name;
    if (h <= 0 || b.size() != 54 + stride * static_cast<std::size_t>(h)) return bmp;
    bmp.width = w;
    bmp.height = h;
    for (int y = 0; y < h; ++y) {
        const std::size_t row = 54 + stride * static_cast<std::size_t>(h - 1 - y);
        for (int x = 0; x < w; ++x) {
            const std::size_t p = row + static_cast<std::size_t>(x) * 3;
            bmp.pixels.push_back({b[p + 2], b[p + 1], b[p]});
        }
    }
    return bmp;
}

struct BitmapCase {
    int id;
    const char* file;
    int width, height;
    bool keyed;  // drawn with the colour key magenta
};

const BitmapCase kBitmaps[] = {
    {102, "time_frame.bmp", 96, 24, true},      {103, "digits.bmp", 9, 160, true},
    {104, "separator.bmp", 220, 2, false},      {105, "logo.bmp", 228, 84, true},
    {106, "button_about.bmp", 61, 20, false},   {108, "button_options.bmp", 61, 20, false},
    {109, "button_restart.bmp", 61, 20, false}, {110, "button_return.bmp", 57, 20, false},
    {111, "copyright.bmp", 116, 35, true},      {113, "metal_tile.bmp", 128, 128, false},
    {114, "tap_to_start.bmp", 182, 18, true},
};

TEST(ResourceBitmaps, HaveTheFormatAndSizeTheGameExpects) {
    for (const auto& c : kBitmaps) {
        SCOPED_TRACE(c.id);
        const Bitmap bmp = readBmp(c.file);
        EXPECT_EQ(bmp.width, c.width);
        EXPECT_EQ(bmp.height, c.height);
    }
}

TEST(ResourceBitmaps, KeyedPicturesHaveExactKeyAndNoEdgeBlendedIntoIt) {
    // A pixel anti-aliased into the key would be some purple: strong red and blue over weak green.
    for (const auto& c : kBitmaps) {
        if (!c.keyed) continue;
        SCOPED_TRACE(c.id);
        const Bitmap bmp = readBmp(c.file);
        ASSERT_EQ(bmp.width, c.width);
        EXPECT_EQ(bmp.at(0, 0), kKey);
        EXPECT_EQ(bmp.at(c.width - 1, c.height - 1), kKey);
        int keyed = 0, blended = 0;
        for (const Rgb p : bmp.pixels) {
            if (p == kKey) ++keyed;
            else if (p.r >= 96 && p.b >= 96 && p.g < std::min(p.r, p.b) / 2) ++blended;
        }
        EXPECT_GT(keyed, 0);
        EXPECT_EQ(blended, 0);
    }
}

TEST(TimeFrame, LeavesTheDigitCellsWhiteBetweenItsColons) {
    const Bitmap frame = readBmp("time_frame.bmp");
    ASSERT_EQ(frame.width, 96);
    for (int left : {49, 59, 72, 82})
        for (int y = 4; y <= 19; ++y)
            for (int x = left; x < left + 9; ++x) EXPECT_EQ(frame.at(x, y), kWhite) << x << "," << y;
    for (int column : {46, 47, 69, 70}) {
        int ink = 0;
        for (int y = 4; y <= 19; ++y) ink += dark(frame.at(column, y));
        EXPECT_GE(ink, 4) << "colon at column " << column;
    }
    for (auto [x, y] : {std::pair{0, 0}, {95, 0}, {0, 23}, {95, 23}}) EXPECT_EQ(frame.at(x, y), kKey);
    EXPECT_TRUE(dark(frame.at(48, 0)) && dark(frame.at(48, 23)) && dark(frame.at(0, 12)) && dark(frame.at(95, 12)));
}

TEST(Digits, StackTenDistinctDarkDigitsOnTheKey) {
    const Bitmap digits = readBmp("digits.bmp");
    ASSERT_EQ(digits.height, 160);
    std::vector<std::vector<Rgb>> cells(10);
    std::vector<int> ink(10);
    for (int d = 0; d < 10; ++d) {
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 9; ++x) {
                const Rgb p = digits.at(x, 16 * d + y);
                cells[d].push_back(p);
                ink[d] += dark(p);
            }
        EXPECT_TRUE(std::count(cells[d].begin(), cells[d].end(), kKey) > 0) << d;
    }
    for (int a = 0; a < 10; ++a)
        for (int b = a + 1; b < 10; ++b) EXPECT_NE(cells[a], cells[b]) << a << " and " << b;
    // In order: a 1 has the least ink and an 8 the most.
    EXPECT_EQ(std::min_element(ink.begin(), ink.end()) - ink.begin(), 1);
    EXPECT_EQ(std::max_element(ink.begin(), ink.end()) - ink.begin(), 8);
}

TEST(Buttons, AreGreyWhiteOnBlackWithASymbolAndAWord) {
    for (const char* file : {"button_about.bmp", "button_options.bmp", "button_restart.bmp", "button_return.bmp"}) {
        SCOPED_TRACE(file);
        const Bitmap b = readBmp(file);
        ASSERT_EQ(b.height, 20);
        int symbol = 0, word = 0;
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x) {
                const Rgb p = b.at(x, y);
                EXPECT_TRUE(p.r == p.g && p.g == p.b);
                if (y == 0 || y == b.height - 1 || x == b.width - 1) {
                    EXPECT_EQ(p, (Rgb{0, 0, 0}));
                }
                if (p == kWhite) ++(x < 17 ? symbol : word);
            }
        EXPECT_GT(symbol, 10);
        EXPECT_GT(word, 40);
    }
}

TEST(Separator, IsSolidBlack) {
    const Bitmap line = readBmp("separator.bmp");
    ASSERT_EQ(line.pixels.size(), 440u);
    for (const Rgb p : line.pixels) EXPECT_EQ(p, (Rgb{0, 0, 0}));
}

TEST(MetalTile, RepeatsWithoutASeam) {
    // The step from the last column to the first (and from the last row to the first) is no
    // larger than the largest step between neighbouring columns (rows) inside the tile.
    const Bitmap t = readBmp("metal_tile.bmp");
    ASSERT_EQ(t.width, 128);
    auto distance = [&](int x0, int y0, int x1, int y1) {
        const Rgb a = t.at(x0, y0), b = t.at(x1, y1);
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    };
    for (bool columns : {true, false}) {
        SCOPED_TRACE(columns ? "columns" : "rows");
        std::vector<int> steps(128);  // steps[j]: from line j to line j + 1, wrapping
        for (int j = 0; j < 128; ++j)
            for (int i = 0; i < 128; ++i)
                steps[j] += columns ? distance(j, i, (j + 1) % 128, i) : distance(i, j, i, (j + 1) % 128);
        EXPECT_LE(steps[127], *std::max_element(steps.begin(), steps.end() - 1));
    }
}

// ---- icons ----

struct IconEntry {
    int size;
    bool maskMatchesAlpha, hasOpaque, cornerClear;
};

std::vector<IconEntry> readIco(const std::string& name) {
    const Bytes b = readFile("icons/" + name);
    std::vector<IconEntry> entries;
    EXPECT_GE(b.size(), 6u);
    if (b.size() < 6) return entries;
    EXPECT_EQ(u16(b, 0), 0u);
    EXPECT_EQ(u16(b, 2), 1u) << "type icon";
    for (std::uint32_t i = 0; i < u16(b, 4); ++i) {
        const std::size_t e = 6 + 16 * i;
        const int n = b[e] ? b[e] : 256;
        const std::size_t at = u32(b, e + 12);
        EXPECT_EQ(b[e + 1], b[e]);
        EXPECT_EQ(u16(b, e + 6), 32u);
        const std::size_t colour = static_cast<std::size_t>(n) * n * 4, maskStride = (static_cast<std::size_t>(n) + 31) / 32 * 4;
        EXPECT_EQ(u32(b, e + 8), 40 + colour + maskStride * n);
        if (at + 40 + colour + maskStride * n > b.size()) {
            ADD_FAILURE() << "image " << i << " runs past the file";
            break;
        }
        EXPECT_EQ(u32(b, at), 40u);
        EXPECT_EQ(static_cast<int>(u32(b, at + 4)), n);
        EXPECT_EQ(static_cast<int>(u32(b, at + 8)), 2 * n) << "height counts the AND mask";
        EXPECT_EQ(u16(b, at + 14), 32u);
        IconEntry entry{n, true, false, false};
        for (int y = 0; y < n; ++y)      // bottom-up rows
            for (int x = 0; x < n; ++x) {
                const std::size_t p = at + 40 + (static_cast<std::size_t>(y) * n + x) * 4;
                const bool masked = (b[at + 40 + colour + y * maskStride + x / 8] >> (7 - x % 8)) & 1;
                const bool clear = b[p + 3] == 0;
                // A masked pixel is black and clear, so readers of the mask and of alpha agree.
                if (masked != clear || (masked && (b[p] | b[p + 1] | b[p + 2]))) entry.maskMatchesAlpha = false;
                if (b[p + 3] == 255) entry.hasOpaque = true;
                if (x == 0 && y == n - 1) entry.cornerClear = masked;  // the top-left pixel
            }
        entries.push_back(entry);
    }
    return entries;
}

TEST(Icons, HoldThirtyTwoAndSixteenPixelImagesWithMasks) {
    for (const char* file : {"emblem.ico", "speaker.ico"}) {
        SCOPED_TRACE(file);
        const auto entries = readIco(file);
        std::vector<int> sizes;
        for (const auto& e : entries) {
            sizes.push_back(e.size);
            EXPECT_TRUE(e.maskMatchesAlpha) << e.size;
            EXPECT_TRUE(e.hasOpaque) << e.size;
            EXPECT_TRUE(e.cornerClear) << e.size << ": a shape, not a filled square";
        }
        EXPECT_EQ(sizes, (std::vector<int>{32, 16}));
    }
}

// ---- sounds ----

struct SoundCase {
    int id;
    const char* file;
    double shortest, longest;  // seconds
};

TEST(Sounds, AreUnclipped8BitMonoAt11025HzOfTheirLength) {
    for (const SoundCase c : {SoundCase{122, "win.wav", 1.1, 1.3}, SoundCase{118, "game_over.wav", 2.2, 2.6}}) {
        SCOPED_TRACE(c.id);
        const Bytes b = readFile(std::string("sounds/") + c.file);
        ASSERT_GE(b.size(), 44u);
        EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
        EXPECT_EQ(u32(b, 4), b.size() - 8);
        EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(u32(b, 16), 16u);
        EXPECT_EQ(u16(b, 20), 1u) << "PCM";
        EXPECT_EQ(u16(b, 22), 1u) << "mono";
        EXPECT_EQ(u32(b, 24), 11025u);
        EXPECT_EQ(u32(b, 28), 11025u) << "bytes per second";
        EXPECT_EQ(u16(b, 32), 1u) << "block align";
        EXPECT_EQ(u16(b, 34), 8u);
        EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
        const std::size_t n = u32(b, 40);
        ASSERT_LE(44 + n, b.size());
        const std::vector<int> s(b.begin() + 44, b.begin() + 44 + static_cast<std::ptrdiff_t>(n));
        EXPECT_GE(n / 11025.0, c.shortest);
        EXPECT_LE(n / 11025.0, c.longest);
        // Silence at both ends and only a faint signal in the first and last 2 ms (no click on
        // starting or stopping), no clipping, no offset.
        EXPECT_EQ(s.front(), 128);
        EXPECT_EQ(s.back(), 128);
        for (std::size_t i = 0; i < 22; ++i) {
            EXPECT_LE(std::abs(s[i] - 128), 8) << i;
            EXPECT_LE(std::abs(s[n - 1 - i] - 128), 8) << n - 1 - i;
        }
        EXPECT_EQ(std::count_if(s.begin(), s.end(), [](int v) { return v == 0 || v == 255; }), 0);
        double sum = 0;
        int loudest = 0;
        for (int v : s) {
            sum += v;
            loudest = std::max(loudest, std::abs(v - 128));
        }
        EXPECT_NEAR(sum / static_cast<double>(n), 128.0, 1.0);
        EXPECT_GE(loudest, 90) << "uses the 8-bit range";
    }
}

}  // namespace
