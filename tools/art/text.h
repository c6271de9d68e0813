// Lettering with FreeType from the free fonts of the build machine.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "raster.h"

namespace art {

enum class Hinting {
    None,      // exact outlines at fractional positions (large lettering, supersampled)
    Auto,      // FreeType's auto-hinter, grey anti-aliasing, whole-pixel pen positions
    AutoMono,  // auto-hinted and rendered black-and-white
};

struct TextStyle {
    float size = 12;      // pixels per em
    float tracking = 0;   // extra pixels after every character
    float shear = 0;      // horizontal shift per pixel of height (slant)
    float stretch = 1;    // vertical scale of the glyphs
    Hinting hinting = Hinting::None;
};

// One font file, opened for the life of the object.
class Font {
public:
    // Opens the first existing file of a font the tool relies on; throws naming the
    // Debian package that holds it when none is there.
    static Font open(std::string_view name);

    Font(Font&&) noexcept;
    Font& operator=(Font&&) noexcept;
    ~Font();

    // Renders text with the pen starting at (x, baseline) of dst; returns the pen's advance.
    float draw(Mask& dst, std::string_view utf8, float x, float baseline, const TextStyle& style) const;
    // The same text rendered alone: the mask is just large enough, and (originX, baseline)
    // gives the pen's start in it.
    struct Run {
        Mask mask;
        int originX = 0, baseline = 0;
        float advance = 0;
        Box ink;  // in the run's mask
    };
    Run render(std::string_view utf8, const TextStyle& style) const;

private:
    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace art
