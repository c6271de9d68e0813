#include "text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cmath>
#include <filesystem>
#include <stdexcept>

namespace art {

namespace {

struct KnownFont {
    std::string_view name;
    std::string_view package;
    std::array<std::string_view, 2> paths;
};

// The faces the pictures use. Tahoma-metric faces come with fonts-wine; DejaVu Sans with
// fonts-dejavu-core, its condensed faces with fonts-dejavu-extra.
constexpr KnownFont kFonts[] = {
    {"Tahoma", "fonts-wine", {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/fonts/wine/tahoma.ttf"}},
    {"Tahoma Bold", "fonts-wine",
     {"/usr/share/wine/fonts/tahomabd.ttf", "/usr/share/fonts/wine/tahomabd.ttf"}},
    {"DejaVu Sans Bold", "fonts-dejavu-core",
     {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", ""}},
    {"DejaVu Sans Condensed Bold", "fonts-dejavu-extra",
     {"/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf", ""}},
    {"DejaVu Sans", "fonts-dejavu-core", {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", ""}},
};

// Next code point of a UTF-8 string (the tool's own literals, so no validation beyond bounds).
char32_t nextCodePoint(std::string_view s, std::size_t& i) {
    const auto b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80) return b;
    const int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
    char32_t cp = b & (0x3F >> extra);
    for (int k = 0; k < extra && i < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    return cp;
}

void check(FT_Error error, const char* what) {
    if (error) throw std::runtime_error(std::string("FreeType: ") + what + " failed (" + std::to_string(error) + ")");
}

}  // namespace

struct Font::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Impl() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Font::Font(Font&&) noexcept = default;
Font& Font::operator=(Font&&) noexcept = default;
Font::~Font() = default;

Font Font::open(std::string_view name) {
    for (const auto& known : kFonts) {
        if (known.name != name) continue;
        for (auto path : known.paths) {
            if (path.empty() || !std::filesystem::exists(path)) continue;
            auto impl = std::make_unique<Impl>();
            check(FT_Init_FreeType(&impl->library), "FT_Init_FreeType");
            check(FT_New_Face(impl->library, std::string(path).c_str(), 0, &impl->face), "FT_New_Face");
            return Font(std::move(impl));
        }
        throw std::runtime_error("font \"" + std::string(name) + "\" not found; install the Debian package " +
                                 std::string(known.package));
    }
    throw std::runtime_error("unknown font \"" + std::string(name) + "\"");
}

float Font::draw(Mask& dst, std::string_view utf8, float x, float baseline, const TextStyle& style) const {
    FT_Face face = impl_->face;
    check(FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(style.size * 64)), 72, 72),
          "FT_Set_Char_Size");
    const bool hinted = style.hinting != Hinting::None;
    const FT_Int32 loadFlags = !hinted ? FT_LOAD_NO_HINTING
                               : style.hinting == Hinting::AutoMono
                                   ? FT_LOAD_FORCE_AUTOHINT | FT_LOAD_TARGET_MONO
                                   : FT_LOAD_FORCE_AUTOHINT | FT_LOAD_TARGET_NORMAL;
    const FT_Render_Mode mode = style.hinting == Hinting::AutoMono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL;

    float pen = hinted ? std::round(x) : x;
    const float base = hinted ? std::round(baseline) : baseline;
    FT_UInt previous = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const FT_UInt glyph = FT_Get_Char_Index(face, nextCodePoint(utf8, i));
        if (previous && FT_HAS_KERNING(face)) {
            FT_Vector kern{};
            FT_Get_Kerning(face, previous, glyph, hinted ? FT_KERNING_DEFAULT : FT_KERNING_UNFITTED, &kern);
            pen += kern.x / 64.0f;
        }
        // The fraction of the pen position and the slant go into the outline before rendering.
        const float whole = std::floor(pen), wholeBase = std::floor(base);
        FT_Matrix matrix{0x10000, static_cast<FT_Fixed>(std::lround(style.shear * style.stretch * 0x10000)), 0,
                         static_cast<FT_Fixed>(std::lround(style.stretch * 0x10000))};
        FT_Vector delta{static_cast<FT_Pos>(std::lround((pen - whole) * 64)),
                        static_cast<FT_Pos>(std::lround((wholeBase - base) * 64))};
        FT_Set_Transform(face, &matrix, &delta);
        check(FT_Load_Glyph(face, glyph, loadFlags), "FT_Load_Glyph");
        check(FT_Render_Glyph(face->glyph, mode), "FT_Render_Glyph");

        const FT_Bitmap& bm = face->glyph->bitmap;
        const int left = static_cast<int>(whole) + face->glyph->bitmap_left;
        const int top = static_cast<int>(wholeBase) - face->glyph->bitmap_top;
        for (unsigned row = 0; row < bm.rows; ++row) {
            const unsigned char* line = bm.buffer + static_cast<std::ptrdiff_t>(row) * bm.pitch;
            for (unsigned col = 0; col < bm.width; ++col) {
                const float v = bm.pixel_mode == FT_PIXEL_MODE_MONO
                                    ? ((line[col >> 3] >> (7 - (col & 7))) & 1 ? 1.0f : 0.0f)
                                    : line[col] / 255.0f;
                const int px = left + static_cast<int>(col), py = top + static_cast<int>(row);
                if (v > 0 && px >= 0 && py >= 0 && px < dst.width() && py < dst.height())
                    dst(px, py) = std::min(1.0f, dst(px, py) + v);
            }
        }
        pen += hinted ? face->glyph->advance.x / 64.0f : face->glyph->linearHoriAdvance / 65536.0f;
        pen += style.tracking;
        previous = glyph;
    }
    FT_Set_Transform(face, nullptr, nullptr);
    return pen - x - style.tracking;
}

Font::Run Font::render(std::string_view utf8, const TextStyle& style) const {
    // Lay the text out on a scratch mask roomy enough for any slant and descender.
    const int pad = static_cast<int>(std::ceil(style.size * style.stretch)) + 4;
    Mask probe(1, 1);
    const float advance = draw(probe, utf8, 0, 0, style);
    const int tall = static_cast<int>(std::ceil(style.size * style.stretch));
    const int width = static_cast<int>(std::ceil(advance + std::abs(style.shear) * tall)) + 2 * pad;
    const int height = tall * 2 + 2 * pad;
    Run run{Mask(width, height), pad, pad + tall, advance, {}};
    draw(run.mask, utf8, static_cast<float>(run.originX), static_cast<float>(run.baseline), style);
    run.ink = inkBox(run.mask);
    return run;
}

}  // namespace art
